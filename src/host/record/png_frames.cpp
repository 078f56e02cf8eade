#include "host/record/png_frames.h"

#include <cstdio>

#include "image/png_writer.h"
#include "system/replaced_files.h"

namespace yulora {

void PngFrames::frame(const ScreenMemory& screen, const Palette& palette) {
  char name[32];
  std::snprintf(name, sizeof name, "%06ld.png", next_++);
  // Thousands of frames: each is whole under its name, but not synced one by one.
  replaceFile(dir_ / name, screenPng(screen, palette), false);
}

void PngFrames::finish() const { syncFilesIn(dir_); }

}  // namespace yulora
