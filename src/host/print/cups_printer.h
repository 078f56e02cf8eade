#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "host/print/printer_failure.h"
#include "machine/printer_sink.h"

namespace yulora {

// A queue of the system's print service. Each printout is one job: a PDF page drawn as the
// dot-matrix printer would print it, for an ordinary printer, or the program's own bytes
// unchanged, for a dot-matrix printer on a raw queue. No print service, no such queue, a
// service that does not answer within the time given (to connect and find the queue, then to
// take the job) or a job the service refuses is a printer error. Ctrl+C or a termination
// request ends every wait on the service at once (Interrupted).
class CupsPrinter : public PrinterSink {
 public:
  enum class Send { PdfPage, PrinterBytes };
  // An empty queue name is the print service's default printer.
  CupsPrinter(std::string queue, Send send,
              double timeoutSeconds = kDefaultPrinterTimeoutSeconds);
  ~CupsPrinter() override;

  void write(std::string_view bytes) override;
  void endJob() override;
  void abandonJob() noexcept override;

  // Where the service is, as the user would name it: its socket, or host:port.
  static std::string serviceAddress();

 private:
  struct Service;
  [[noreturn]] void fail(int code, const std::string& reason);
  // The reason a request on the service failed: no answer in time, notFound when the service
  // found nothing, or else `doing` and the service's own reason.
  std::string whyFailed(const std::string& doing, const std::string& notFound = "") const;
  void startWaiting();
  std::string document();

  std::string queue_;
  Send send_;
  double timeoutSeconds_;
  std::unique_ptr<Service> service_;  // the connection, held from a printout's first byte
  std::string job_;
};

// Whether the print service names a default printer for this user.
bool hasDefaultPrintQueue();

}  // namespace yulora
