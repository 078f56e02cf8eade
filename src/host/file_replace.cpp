/*
 * Replaces a file by writing a new one in the same directory and renaming it over the old. For
 * "card.pdf" and process 123 the temporary name is ".card.pdf.new-123".
 */
#include "host/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace yulora {

namespace {

int openNew(const std::filesystem::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {  // left over from an earlier run that stopped midway
    ::unlink(temp.c_str());
    fd = ::open(temp.c_str(), kFlags, 0666);
  }
  return fd;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, so one is given here for the caller to report.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

void replaceFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = path;
  temp.replace_filename("." + path.filename().string() + ".new-" + std::to_string(::getpid()));
  auto fail = [&](int e) {
    ::unlink(temp.c_str());
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(e));
  };
  const int fd = openNew(temp);
  if (fd < 0) {
    // Does not go through fail, which would unlink a name this call never managed to create.
    const int e = errno;
    throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(e));
  }
  // The bytes are synced before the rename, so the final name is not given to data still
  // unwritten.
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    fail(e);
  }
  if (::close(fd) != 0) fail(errno);
  if (std::rename(temp.c_str(), path.c_str()) != 0) fail(errno);
}

}  // namespace yulora
