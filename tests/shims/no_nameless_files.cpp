// Preloaded into the program, this makes the file system look like one without nameless files
// (NFS, SMB): every open that asks for O_TMPFILE fails as it does there.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

int refused(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE) return 0;
  errno = EOPNOTSUPP;
  return 1;
}

mode_t modeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

#define PASS_ON(name, ...)                                        \
  static OpenAt next;                                             \
  if (!next) next = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, name)); \
  return next(__VA_ARGS__)

extern "C" int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (refused(flags)) return -1;
  PASS_ON("openat", dir, path, flags, mode);
}

extern "C" int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (refused(flags)) return -1;
  PASS_ON("openat64", dir, path, flags, mode);
}

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (refused(flags)) return -1;
  PASS_ON("openat", AT_FDCWD, path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeOf(flags, args);
  va_end(args);
  if (refused(flags)) return -1;
  PASS_ON("openat64", AT_FDCWD, path, flags, mode);
}
