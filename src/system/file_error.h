#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace yulora {

// A file that could not be read or written; the message names the file and the reason, and
// errnum keeps the system's error number (0 when the refusal is the program's own).
class FileError : public std::runtime_error {
 public:
  FileError(int errnum, const std::string& what) : std::runtime_error(what), errnum_(errnum) {}
  int errnum() const { return errnum_; }

 private:
  int errnum_;
};

// "cannot <doing> <path>: <the system's reason>", as a FileError.
FileError fileErrorFromErrno(int errnum, const std::string& doing,
                             const std::filesystem::path& path);

}  // namespace yulora
