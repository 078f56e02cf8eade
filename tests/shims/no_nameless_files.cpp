// Preloaded into the program, this makes the file system look like one without nameless files
// (NFS, SMB): every open that asks for O_TMPFILE fails as it does there.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

using OpenAt = int (*)(int, const char*, int, ...);

// The open the program meant, unless it asks for a nameless file.
int openUnlessNameless(const char* real, int dir, const char* path, int flags, va_list args) {
  const bool nameless = (flags & O_TMPFILE) == O_TMPFILE;
  const mode_t mode = (flags & O_CREAT) || nameless ? static_cast<mode_t>(va_arg(args, int)) : 0;
  if (nameless) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, real))(dir, path, flags, mode);
}

}  // namespace

// Every way in to open: the 64-bit names are where glibc's own calls go.
#define NO_NAMELESS_OPEN(name, real, dir)                                      \
  extern "C" int name(DIR_PARAM_##dir const char* path, int flags, ...) {      \
    va_list args;                                                              \
    va_start(args, flags);                                                     \
    const int fd = openUnlessNameless(real, DIR_ARG_##dir, path, flags, args); \
    va_end(args);                                                              \
    return fd;                                                                 \
  }
#define DIR_PARAM_at int dir,
#define DIR_ARG_at dir
#define DIR_PARAM_cwd
#define DIR_ARG_cwd AT_FDCWD

NO_NAMELESS_OPEN(openat, "openat", at)
NO_NAMELESS_OPEN(openat64, "openat64", at)
NO_NAMELESS_OPEN(open, "openat", cwd)
NO_NAMELESS_OPEN(open64, "openat64", cwd)
