#pragma once

// A second, plain reading of the printer streams, pixel by pixel, to check the print job
// against. It shares no code with the program's dumps.

#include <string>

#include "machine/screen_memory.h"
#include "machine/text_grid.h"

namespace yulora::testing {

// Other family: kind 1 is the full page.
inline std::string modelBitImageJob(const ScreenMemory& screen, int kind) {
  std::string s =
      "\x07\r\n\x1b"
      "1\r\n";
  s.append(9, '\n');
  for (int x = 319; x >= 3; x -= 4) {
    s += std::string("\x00\r\n\x1bK", 5);
    s += static_cast<char>(184);
    s += static_cast<char>(1);
    s.append(40, '\0');
    for (int y = 0; y < 200; ++y) {
      int byte = 0;
      for (int k = 0; k < 4; ++k) {
        const int c = screen.pixel(x - k, y);
        const int high = c / 2, low = c % 2;
        int b7, b6;
        if (kind == 1) {
          b7 = 1 - high;
          b6 = 1 - low;
        } else {
          b7 = low;
          b6 = high;
        }
        byte += b7 * (1 << (7 - 2 * k)) + b6 * (1 << (6 - 2 * k));
      }
      s += static_cast<char>(byte);
      s += static_cast<char>(byte);
    }
  }
  s += "\x0c\r\n";
  return s;
}

inline std::string modelOkidataJob(const ScreenMemory& screen) {
  std::string s = "\x07\r\n";
  for (int i = 0; i < 9; ++i) s += std::string("\0\r", 2);
  for (int x = 319; x >= 3; x -= 4) {
    s += '\x03';
    s.append(40, '\0');
    for (int y = 0; y < 199; ++y) {
      const int p[4] = {screen.pixel(x - 3, y), screen.pixel(x - 2, y), screen.pixel(x - 1, y),
                        screen.pixel(x, y)};
      int byte = 0;
      for (int i = 0; i < 4; ++i) {
        const int low = p[i] % 2, high = p[i] / 2;
        byte += low * (1 << (7 - 2 * i)) + high * (1 << (6 - 2 * i));
      }
      if (byte == 3) byte = 2;
      s += static_cast<char>(byte);
      s += static_cast<char>(byte);
    }
    s += "\x03\x0e\x03\x02";
  }
  s += "\x0c\r";
  s += "\x0c\r\n";
  return s;
}

// Whether the text grid cells at (row, column) show exactly `text`.
inline bool showsText(const ScreenMemory& screen, int row, int column, std::string_view text) {
  ScreenMemory expected;
  TextGrid grid(expected);
  grid.locate(row, column);
  grid.print(text);
  const int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
  for (int y = y0; y < y0 + 8; ++y)
    for (int x = x0; x < x0 + 8 * static_cast<int>(text.size()); ++x)
      if (screen.pixel(x, y) != expected.pixel(x, y)) return false;
  return true;
}

}  // namespace yulora::testing
