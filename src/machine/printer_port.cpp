/*
 * Passes the program's bytes to the attached sink. A missing sink becomes a DosError in one place,
 * which write, printLine and endJob let through and sendByte turns into false; close and
 * abandonJob are noexcept, so they test for the sink themselves.
 */
#include "machine/printer_port.h"

#include <string>

#include "machine/dos_error.h"

namespace yulora {

PrinterSink& PrinterPort::sink() {
  if (!sink_) throw DosError(kDeviceTimeout, "no printer attached");
  return *sink_;
}

void PrinterPort::write(std::string_view bytes) {
  sink().write(bytes);
}

void PrinterPort::printLine(std::string_view text) {
  // Text and line end are joined first, so the sink gets them in one write.
  std::string line(text);
  line += "\r\n";
  write(line);
}

bool PrinterPort::sendByte(unsigned char byte) {
  try {
    const char c = static_cast<char>(byte);
    write(std::string_view(&c, 1));
    return true;
  } catch (const DosError&) {
    return false;
  }
}

void PrinterPort::close() noexcept {
  if (sink_) sink_->close();
}

void PrinterPort::endJob() {
  sink().endJob();
}

void PrinterPort::abandonJob() noexcept {
  if (sink_) sink_->abandonJob();
}

}  // namespace yulora
