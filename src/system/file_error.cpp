/*
 * Joins the action, the path and the system's text for errnum into one message.
 */
#include "system/file_error.h"

#include <cstring>

namespace yulora {

FileError fileErrorFromErrno(int errnum, const std::string& doing,
                             const std::filesystem::path& path) {
  return FileError(errnum, "cannot " + doing + " " + path.string() + ": " + std::strerror(errnum));
}

}  // namespace yulora
