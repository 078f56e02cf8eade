#pragma once

#include <string>

#include "machine/font8x8.h"
#include "machine/screen_memory.h"

namespace yulora::testing {

// Reads the text grid back from the screen: the character whose glyph fills each cell of
// row, columns column .. column + n - 1 (colour 3 on colour 0), or '?' for a cell that
// holds no glyph.
inline std::string screenText(const ScreenMemory& screen, int row, int column, int n) {
  std::string text;
  for (int c = column; c < column + n; ++c) {
    Glyph cell{};
    bool clean = true;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        const int p = screen.pixel(8 * (c - 1) + x, 8 * (row - 1) + y);
        if (p == 3)
          cell[y] |= static_cast<std::uint8_t>(0x80 >> x);
        else if (p != 0)
          clean = false;
      }
    char found = '?';
    if (clean) {
      if (cell == glyphFor(4)) found = 4;
      for (int code = 32; code <= 126 && found == '?'; ++code)
        if (cell == glyphFor(static_cast<unsigned char>(code))) found = static_cast<char>(code);
    }
    text += found;
  }
  return text;
}

}  // namespace yulora::testing
