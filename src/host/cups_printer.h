#pragma once

#include <memory>
#include <string>

#include "machine/printer_sink.h"

namespace yulora {

// A queue of the system's print service. Each printout is one job: a PDF page drawn as the
// dot-matrix printer would print it, for an ordinary printer, or the program's own bytes
// unchanged, for a dot-matrix printer on a raw queue. No print service, no such queue or a
// job the service refuses is a printer error.
class CupsPrinter : public PrinterSink {
 public:
  enum class Send { PdfPage, PrinterBytes };
  // An empty queue name is the print service's default printer.
  CupsPrinter(std::string queue, Send send);
  ~CupsPrinter() override;

  void write(std::string_view bytes) override;
  void endJob() override;
  void abandonJob() noexcept override;

 private:
  struct Service;
  [[noreturn]] void fail(int code, const std::string& reason);
  std::string document();

  std::string queue_;
  Send send_;
  std::unique_ptr<Service> service_;  // the connection, held from a printout's first byte
  std::string job_;
};

// Whether the print service names a default printer for this user.
bool hasDefaultPrintQueue();

}  // namespace yulora
