#include "machine/printer_port.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "machine/dos_error.h"

namespace yulora {

void PrinterPort::open() {
  if (file_) return;
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_)
    throw DosError(kDeviceTimeout, "printer " + path_.string() + ": " + std::strerror(errno));
}

void PrinterPort::write(std::string_view bytes) {
  open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    const int e = errno;
    close();
    throw DosError(kDeviceFault, "printer " + path_.string() + ": " + std::strerror(e));
  }
}

void PrinterPort::printLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  write(line);
}

bool PrinterPort::sendByte(unsigned char byte) noexcept {
  try {
    const char c = static_cast<char>(byte);
    write(std::string_view(&c, 1));
    return true;
  } catch (const DosError&) {
    return false;
  }
}

void PrinterPort::close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace yulora
