/*
 * Appends a printout's bytes to a device or file, opening it at the first write and again after
 * each close.
 */
#include "host/device_printer.h"

#include <cerrno>
#include <cstring>

#include "host/printer_failure.h"
#include "machine/dos_error.h"
#include "machine/output_device.h"

namespace yulora {

void DevicePrinter::open() {
  if (file_) return;
  file_ = openForAppending(path_);
  if (!file_) printerFailure(kDeviceTimeout, path_.string(), std::strerror(errno));
}

void DevicePrinter::write(std::string_view bytes) {
  open();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    // Saved before close, since fclose can change errno. The flush above makes a failure show at
    // the write that caused it.
    const int e = errno;
    close();
    printerFailure(kDeviceFault, path_.string(), std::strerror(e));
  }
}

void DevicePrinter::close() noexcept {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace yulora
