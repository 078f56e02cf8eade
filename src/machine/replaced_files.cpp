/*
 * Replaces files in two phases. stage writes a complete temporary file and only then lists it with
 * its target; commit renames the listed files in that order. Whatever is still on the list when
 * the object goes away has its temporary file unlinked, so an entry must leave the list once it
 * has been renamed.
 */
#include "machine/replaced_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "machine/unix_fd.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// A name beside the target that nothing holds yet, created by this call alone: a leftover
// file or link of the same name makes it try another.
UnixFd createFresh(const fs::path& target, fs::path& temp) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    // The mask keeps 48 bits, at most 12 hex digits, so with the dot and the final null 14
    // characters are used.
    std::snprintf(suffix, sizeof suffix, ".%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFF'FFFF'FFFFull));
    // The temporary file shares the target's folder because rename cannot move a file between file
    // systems.
    temp = target.parent_path() / ("." + target.filename().string() + suffix);
    UnixFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    // Only a name already taken is worth another attempt; other errors end the search at once.
    if (fd.ok() || errno != EEXIST) {
      if (!fd.ok()) throw fileErrorFromErrno(errno, "write", target);
      return fd;
    }
  }
  throw FileError(EEXIST, "cannot write " + target.string() + ": no free temporary name");
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const fs::path& target) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal came before any byte was written, so the same range is tried again. A short write
    // goes on from done.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileErrorFromErrno(errno, "write", target);
    done += static_cast<std::size_t>(n);
  }
}

void syncDirectory(const fs::path& dir) {
  UnixFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) ::fsync(fd.get());  // best effort: some file systems refuse it
}

}  // namespace

ReplacedFiles::~ReplacedFiles() {
  discard();
}

void ReplacedFiles::stage(const fs::path& target, std::span<const std::uint8_t> bytes) {
  fs::path temp;
  UnixFd fd = createFresh(target, temp);
  try {
    writeAll(fd.get(), bytes, target);
    // The data is synced before any rename, so that after a crash the target's name does not stand
    // for content that never reached the disk.
    if (::fsync(fd.get()) != 0) throw fileErrorFromErrno(errno, "write", target);
    // Some file systems report a failed write only at close.
    if (fd.close() != 0) throw fileErrorFromErrno(errno, "write", target);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  staged_.push_back({temp, target});
}

void ReplacedFiles::commit() {
  std::set<fs::path> dirs;
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    if (::rename(staged_[i].temp.c_str(), staged_[i].target.c_str()) != 0) {
      const int e = errno;
      // When the third of four renames fails, i is 2: the two entries already in place leave the
      // list, the failed one comes to the front for the message, and the rest wait for discard.
      staged_.erase(staged_.begin(), staged_.begin() + static_cast<long>(i));
      throw fileErrorFromErrno(e, "write", staged_.front().target);
    }
    dirs.insert(staged_[i].target.parent_path());
  }
  staged_.clear();
  // A rename changes the folder, which needs its own sync; the set makes that one sync per folder.
  for (const fs::path& d : dirs) syncDirectory(d);
}

void ReplacedFiles::discard() noexcept {
  for (const Staged& s : staged_) ::unlink(s.temp.c_str());
  staged_.clear();
}

void replaceFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
  // If commit throws, the destructor of this local object removes the temporary file.
  ReplacedFiles files;
  files.stage(target, bytes);
  files.commit();
}

}  // namespace yulora
