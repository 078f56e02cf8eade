#include "host/png_frames.h"

#include <cstdio>

#include "image/png_writer.h"

namespace yulora {

void PngFrames::frame(const ScreenMemory& screen, const Palette& palette) {
  char name[32];
  std::snprintf(name, sizeof name, "%06ld.png", next_++);
  writeScreenPng(screen, palette, (dir_ / name).string());
}

}  // namespace yulora
