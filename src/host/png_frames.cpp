#include "host/png_frames.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "image/png_writer.h"
#include "machine/file_error.h"
#include "machine/replaced_files.h"
#include "machine/unix_fd.h"

namespace yulora {

void PngFrames::frame(const ScreenMemory& screen, const Palette& palette) {
  char name[32];
  std::snprintf(name, sizeof name, "%06ld.png", next_++);
  // Thousands of frames: each is whole under its name, but not synced one by one.
  replaceFile(dir_ / name, screenPng(screen, palette), false);
}

void PngFrames::finish() const {
  UnixFd dir(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::syncfs(dir.get()) != 0)
    throw fileErrorFromErrno(errno, "write", dir_);
}

}  // namespace yulora
