#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "host/print/printer_failure.h"
#include "machine/printer_sink.h"
#include "system/unix_fd.h"

namespace yulora {

// A printer's device file, or a file that takes printout after printout (appended). A device
// (a printer, a pipe) is written byte for byte as the program sends them; a file takes whole
// printouts only: each is gathered, and when complete the file with it added is made beside
// the file and takes its name, so that every printout in it is whole, whatever stops the
// program or fills the disk on the way. It is opened on first use. A device that takes no bytes for `timeoutSeconds`, or a
// file that cannot take a printout, is a printer error (the program's own printer error
// screen), and while it waits `whileWaiting` is called every tenth of a second (it may throw,
// to end the wait at Ctrl+C).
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
  void endJob() override;
  void abandonJob() noexcept override;

 private:
  void open();
  void send(std::string_view bytes);
  void appendWhole(std::string_view printout);

  std::filesystem::path path_;
  double timeoutSeconds_;
  std::function<void()> whileWaiting_;
  UnixFd fd_;
  bool isFile_ = false;
  std::string printout_;  // a file's printout under way
};

}  // namespace yulora
