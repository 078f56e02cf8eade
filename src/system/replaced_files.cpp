#include "system/replaced_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "system/leftovers.h"
#include "system/program_stop.h"
#include "system/temporary_names.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& target) {
  return target.parent_path().empty() ? fs::path(".") : target.parent_path();
}

// A name beside the target for its temporary: hidden, different each time, and telling which
// run it is of, so that the next run can remove it should this one be killed.
fs::path freshName(const fs::path& target) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%012llx",
                static_cast<unsigned long long>(random() & 0xFFFF'FFFF'FFFFull));
  return folderOf(target) / (ownedName(target.filename().string()) + suffix);
}

// Files without a name need the kernel's O_TMPFILE and, to name them later, /proc.
bool namelessFilesWork() {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  static const bool works = ::access("/proc/self/fd", X_OK) == 0;
  return works;
#else
  return false;
#endif
}

void syncFolder(const fs::path& dir) {
  UnixFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) ::fsync(fd.get());  // best effort: some file systems refuse it
}

}  // namespace

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {
  if (target_.filename().empty()) fail(EISDIR);
  removeLeftoversIn(folderOf(target_));
  if (namelessFilesWork()) {
#ifdef O_TMPFILE
    fd_ = UnixFd(::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
#endif
    if (fd_.ok()) return;
    // Not every file system has nameless files; any other error is the folder's.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) fail(errno);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temp = freshName(target_);
    fd_ = UnixFd(
        ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd_.ok()) {
      temp_ = temp;
      held_ = holdTemporaryName(temp_.c_str(), TemporaryKind::File);
      return;
    }
    if (errno != EEXIST) fail(errno);
  }
  throw FileError(EEXIST, "cannot write " + target_.string() + ": no free temporary name");
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      fd_(std::move(other.fd_)),
      held_(other.held_),
      placed_(other.placed_) {
  other.temp_.clear();
  other.held_ = -1;
  other.placed_ = true;
}

OutputFile::~OutputFile() {
  if (!placed_) dropName();
}

void OutputFile::fail(int errnum) const {
  throw fileErrorFromErrno(errnum, "write", target_);
}

void OutputFile::dropName() noexcept {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  releaseTemporaryName(held_);
  held_ = -1;
  temp_.clear();
}

void OutputFile::write(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::finish(bool sync) {
  // The permissions of the file it replaces: only of a file, never of what a link leads to.
  struct stat old {};
  if (::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    if (::fchmod(fd_.get(), old.st_mode & 07777) != 0) fail(errno);
  if (sync) this->sync();
}

void OutputFile::startSync() {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(fd_.get(), 0, 0, SYNC_FILE_RANGE_WRITE);  // only a head start
#endif
}

void OutputFile::sync() {
  if (::fsync(fd_.get()) != 0) fail(errno);
}

// A nameless file gets a fresh name beside the target just before taking the target's.
void OutputFile::nameTemporary() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temp = freshName(target_);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = temp;
      held_ = holdTemporaryName(temp_.c_str(), TemporaryKind::File);
      return;
    }
    if (errno != EEXIST) fail(errno);
  }
  throw FileError(EEXIST, "cannot write " + target_.string() + ": no free temporary name");
}

void OutputFile::placeIn(bool sync) {
  if (temp_.empty()) nameTemporary();
  if (fd_.close() != 0) {
    const int e = errno;
    dropName();
    fail(e);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int e = errno;
    dropName();
    fail(e);
  }
  releaseTemporaryName(held_);
  held_ = -1;
  temp_.clear();
  placed_ = true;
  if (sync) syncFolder(folderOf(target_));
}

OutputFile beginRunFile(const fs::path& target, std::string_view what) {
  try {
    return OutputFile(target);
  } catch (const FileError& e) {
    throw OutputFileError(std::string(what) + ": " + e.what());
  }
}

// Each file goes to the disk at commit, not as it is staged, and the waits for the disk run
// side by side: one after another, each costs a flush of the disk's cache, while flushes
// asked for together are done as one.
void ReplacedFiles::stage(const fs::path& target, std::span<const std::uint8_t> bytes,
                          bool sync) {
  OutputFile file(target);
  file.write(bytes);
  file.finish(false);
  if (sync) file.startSync();
  sync_ = sync_ && sync;
  staged_.push_back({std::move(file), sync});
}

void ReplacedFiles::commit() {
  syncAll();
  std::set<fs::path> folders;
  for (Staged& s : staged_) {
    s.file.placeIn(false);
    folders.insert(folderOf(s.file.target()));
  }
  staged_.clear();
  if (sync_)
    for (const fs::path& d : folders) syncFolder(d);
}

void ReplacedFiles::syncAll() {
  std::vector<OutputFile*> files;
  for (Staged& s : staged_)
    if (s.sync) files.push_back(&s.file);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto work = [&] {
    for (std::size_t i; (i = next++) < files.size();) {
      try {
        files[i]->sync();
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
#ifndef __EMSCRIPTEN__
  constexpr std::size_t kSyncsAtOnce = 8;
  const std::size_t more = std::min(files.size(), kSyncsAtOnce) - (files.empty() ? 0 : 1);
  try {
    for (std::size_t k = 0; k < more; ++k) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to spare: this one does them all.
  }
#endif
  work();
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
}

void replaceFile(const fs::path& target, std::span<const std::uint8_t> bytes, bool sync) {
  OutputFile file(target);
  file.write(bytes);
  file.commit(sync);
}

void syncFilesIn(const fs::path& folder) {
#ifndef __EMSCRIPTEN__  // the browser's files are in memory
  UnixFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.ok() || ::syncfs(fd.get()) != 0) throw fileErrorFromErrno(errno, "write", folder);
#else
  (void)folder;
#endif
}

}  // namespace yulora
