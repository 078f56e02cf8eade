#pragma once

#include <stdexcept>
#include <string>

namespace yulora {

// Error codes of the disk operating system, as the error trap sees them.
enum DosErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kDeviceFault = 25,
  kDeviceTimeout = 24,
  kInputPastEnd = 62,
  kBadFileMode = 54,
  kDiskNotReady = 71,
  kDiskFull = 61,
};

// A file, disk or printer error: caught by an installed error trap, otherwise it stops the
// program with its message.
class DosError : public std::runtime_error {
 public:
  DosError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace yulora
