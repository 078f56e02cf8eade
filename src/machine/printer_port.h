#pragma once

#include <memory>
#include <string_view>

#include "machine/printer_sink.h"

namespace yulora {

// The first parallel printer. It hands the bytes to the host's printer sink; with no sink
// attached, or one that does not take them, it raises DosError, except for single bytes sent
// to the system printer, which report nothing.
class PrinterPort {
 public:
  explicit PrinterPort(std::shared_ptr<PrinterSink> sink) : sink_(std::move(sink)) {}
  ~PrinterPort() { close(); }
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Text followed by CR LF.
  void printLine(std::string_view text);
  // Bytes exactly as given.
  void write(std::string_view bytes);
  // One byte; a printer failure raises nothing, as the system printer call reports no status
  // (only the end of the program, Ctrl+C in a printer's wait, passes). The result says whether
  // the byte went out, so that a dump can stop feeding a dead printer.
  bool sendByte(unsigned char byte);
  // Closes the channel the program opened to the printer.
  void close() noexcept;

  // The end of a printout, finished or given up: a sink that prints whole pages delivers or
  // drops it. Delivery can fail with DosError.
  void endJob();
  void abandonJob() noexcept;

 private:
  PrinterSink& sink();

  std::shared_ptr<PrinterSink> sink_;
};

}  // namespace yulora
