/*
 * Opens the output in non-blocking mode and clears that mode before the stream is made, so only
 * the open itself refuses to wait.
 */
#include "machine/output_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace yulora {

std::FILE* openForAppending(const std::filesystem::path& path) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* f = nullptr;
  if (flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1) f = ::fdopen(fd, "ab");
  if (!f) {
    // close can change errno, so the reason for the failure is carried across it.
    const int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

}  // namespace yulora
