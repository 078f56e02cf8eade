#pragma once

#include <filesystem>
#include <functional>

#include "host/print/printer_failure.h"
#include "machine/printer_sink.h"
#include "system/unix_fd.h"

namespace yulora {

// A printer's device file, or a file that takes printout after printout (appended), written
// byte for byte as the program sends them. It is opened on first use. A device that takes no
// bytes for `timeoutSeconds` is a printer error (the program's own printer error screen), and
// while it waits `whileWaiting` is called every tenth of a second (it may throw, to end the
// wait at Ctrl+C).
class DevicePrinter : public PrinterSink {
 public:
  explicit DevicePrinter(std::filesystem::path path,
                         double timeoutSeconds = kDefaultPrinterTimeoutSeconds,
                         std::function<void()> whileWaiting = {})
      : path_(std::move(path)), timeoutSeconds_(timeoutSeconds),
        whileWaiting_(std::move(whileWaiting)) {}
  ~DevicePrinter() override { close(); }

  void write(std::string_view bytes) override;
  void close() noexcept override;
  void endJob() override { close(); }
  void abandonJob() noexcept override { close(); }

 private:
  void open();

  std::filesystem::path path_;
  double timeoutSeconds_;
  std::function<void()> whileWaiting_;
  UnixFd fd_;
};

}  // namespace yulora
