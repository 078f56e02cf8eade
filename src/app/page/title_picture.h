#pragma once

#include <filesystem>

#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

// The title picture as the whole program's title menu shows it, without the menu's words:
// what a greeting shows before its show starts (the web page's cover and preview, the
// video's first frame). The message is not on it: that stays the show's surprise.
struct TitlePicture {
  ScreenMemory screen;
  Palette palette{};
};

// Draws it from the disk's pictures, in the alternate colours when asked. Throws PageError
// when the disk cannot draw it.
TitlePicture titlePicture(const std::filesystem::path& disk, bool alternatePalette = false);

}  // namespace yulora
