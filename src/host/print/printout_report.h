#pragma once

#include <functional>
#include <memory>
#include <string>

#include "machine/printer_sink.h"

namespace yulora {

// Passes everything on to the printer it wraps and, after each finished printout, calls
// `told` with the printout's number (1, 2, ...): someone is told where it went.
class PrintoutTold : public PrinterSink {
 public:
  PrintoutTold(std::shared_ptr<PrinterSink> printer, std::function<void(int)> told)
      : printer_(std::move(printer)), told_(std::move(told)) {}
  void write(std::string_view bytes) override { printer_->write(bytes); }
  void close() noexcept override { printer_->close(); }
  void endJob() override {
    printer_->endJob();
    told_(++printed_);
  }
  void abandonJob() noexcept override { printer_->abandonJob(); }

 private:
  std::shared_ptr<PrinterSink> printer_;
  std::function<void(int)> told_;
  int printed_ = 0;
};

// Says on standard error where each finished printout went ("card 1 printed to PRINTER.PRN");
// a printer that fails says why itself.
std::shared_ptr<PrinterSink> reportPrintouts(std::shared_ptr<PrinterSink> printer,
                                             std::string target);

}  // namespace yulora
