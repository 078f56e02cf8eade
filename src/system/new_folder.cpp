#include "system/new_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "system/file_error.h"
#include "system/leftovers.h"
#include "system/temporary_names.h"
#include "system/unix_fd.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

void syncFolder(const fs::path& dir) {
  UnixFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.ok()) ::fsync(fd.get());  // best effort: some file systems refuse it
}

// The permissions a folder made by name would get.
mode_t plainFolderMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

}  // namespace

NewFolder::NewFolder(fs::path target) : target_(std::move(target)) {
  const fs::path parent = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
  removeLeftoversIn(parent);
  std::string pattern = (parent / (ownedName(target_.filename().string()) + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) throw fileErrorFromErrno(errno, "create", target_);
  temp_ = pattern;
  held_ = holdTemporaryName(temp_.c_str(), TemporaryKind::Folder);
  if (::chmod(temp_.c_str(), plainFolderMode()) != 0)
    throw fileErrorFromErrno(errno, "create", target_);
}

NewFolder::~NewFolder() {
  if (placed_) return;
  std::error_code ec;
  fs::remove_all(temp_, ec);
  releaseTemporaryName(held_);
}

void NewFolder::placeIn() {
  syncFolder(temp_);
  // rename() would put a folder in the place of an empty one; another run's must stay.
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
  int done = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  if (done != 0 && errno == EINVAL)  // a file system without it
    done = ::rename(temp_.c_str(), target_.c_str());
#else
  const int done = ::rename(temp_.c_str(), target_.c_str());
#endif
  if (done != 0) throw fileErrorFromErrno(errno, "create", target_);
  releaseTemporaryName(held_);
  placed_ = true;
  syncFolder(target_.parent_path().empty() ? fs::path(".") : target_.parent_path());
}

}  // namespace yulora
