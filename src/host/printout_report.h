#pragma once

#include <memory>
#include <string>

#include "machine/printer_sink.h"

namespace yulora {

// Says on standard error where each finished printout went ("card 1 printed to PRINTER.PRN");
// a printer that fails says why itself. Passes everything on to the printer it wraps.
class PrintoutReport : public PrinterSink {
 public:
  PrintoutReport(std::shared_ptr<PrinterSink> printer, std::string target)
      : printer_(std::move(printer)), target_(std::move(target)) {}
  void write(std::string_view bytes) override { printer_->write(bytes); }
  void close() noexcept override { printer_->close(); }
  void endJob() override;
  void abandonJob() noexcept override { printer_->abandonJob(); }

 private:
  std::shared_ptr<PrinterSink> printer_;
  std::string target_;
  int printed_ = 0;
};

}  // namespace yulora
