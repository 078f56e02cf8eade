/*
 * Reads files into memory, either a prefix into the caller's buffer or the whole up to a limit.
 * Both entry points open through openRegular, which hands back an owned descriptor already checked
 * by fstat, then fill their buffer with readUpTo. The descriptor closes itself on each way out,
 * exceptions included, and system errors leave as FileError.
 */
#include "system/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "system/unix_fd.h"

namespace yulora {

namespace {

// Opened without waiting and checked to be a regular file.
UnixFd openRegular(const std::filesystem::path& path, struct stat& st) {
  UnixFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.ok()) throw fileErrorFromErrno(errno, "open", path);
  // Asks the descriptor, not the path, so the file checked is the one read even if the path is
  // replaced in between.
  if (::fstat(fd.get(), &st) != 0) throw fileErrorFromErrno(errno, "open", path);
  if (S_ISDIR(st.st_mode))
    throw FileError(EISDIR, "cannot open " + path.string() + ": it is a directory, not a file");
  if (!S_ISREG(st.st_mode))
    throw FileError(EINVAL, "cannot open " + path.string() +
                                ": it is a device, pipe or socket, not a regular file");
  return fd;
}

// One read may give fewer bytes than asked, so this repeats until size is reached; a smaller
// result means the file ended.
std::size_t readUpTo(int fd, std::uint8_t* dest, std::size_t size,
                     const std::filesystem::path& path) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t n = ::read(fd, dest + total, size - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileErrorFromErrno(errno, "read", path);
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return total;
}

FileError tooLarge(const std::filesystem::path& path, const std::string& size, std::size_t limit,
                   const std::string& kind) {
  return FileError(EFBIG, "cannot read " + path.string() + ": it is " + size +
                              " bytes, more than a " + kind + " can be (" + std::to_string(limit) +
                              " bytes)");
}

}  // namespace

std::size_t readFilePrefix(const std::filesystem::path& path, std::span<std::uint8_t> dest) {
  struct stat st {};
  UnixFd fd = openRegular(path, st);
  return readUpTo(fd.get(), dest.data(), dest.size(), path);
}

std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::size_t limit,
                                        const std::string& kind) {
  struct stat st {};
  UnixFd fd = openRegular(path, st);
  if (static_cast<unsigned long long>(st.st_size) > limit)
    throw tooLarge(path, std::to_string(st.st_size), limit, kind);
  // Room for the file as it was looked at, not for the limit, and one byte more to tell a file
  // that grew since; one that did is read on, up to one byte past the limit.
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(limit, st.st_size) + 1);
  std::size_t got = readUpTo(fd.get(), bytes.data(), bytes.size(), path);
  // A full buffer means there may be more. With a limit of 100 and a file that was 10 bytes and is
  // now 50, the buffer goes 11, 22, 44, 88 and the read stops short at 50.
  while (got == bytes.size() && got <= limit) {
    bytes.resize(std::min(limit + 1, bytes.size() * 2));
    got += readUpTo(fd.get(), bytes.data() + got, bytes.size() - got, path);
  }
  bytes.resize(got);
  // Reading stops one byte past the limit, so the message can only say "over".
  if (bytes.size() > limit) throw tooLarge(path, "over " + std::to_string(limit), limit, kind);
  return bytes;
}

}  // namespace yulora
