// Preloaded into the program, this makes every rename take a while, as on a network file
// system: a program that renames several files into place one by one is then seen, and can be
// killed, between them.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

constexpr useconds_t kRenameTime = 20'000;

template <typename Call>
Call next(const char* name) {
  return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  ::usleep(kRenameTime);
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
  ::usleep(kRenameTime);
  return next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned flags) {
  ::usleep(kRenameTime);
  return next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      fromDir, from, toDir, to, flags);
}
