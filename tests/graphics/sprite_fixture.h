#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "machine/screen_memory.h"
#include "show/show_state.h"

namespace yulora::testing {

// A block W bytes by H rows whose byte (row, col) is pattern(row, col), so every copied byte
// shows where it came from.
inline std::uint8_t pattern(int row, int col) {
  return static_cast<std::uint8_t>(1 + (row * 31 + col * 7) % 250);
}

struct BlockSize {
  int W, H;
};

// Writes a sprite set into the buffer the way the format lays it out: the directory, then
// the blocks one after another on word boundaries.
inline void writeSpriteSet(std::span<std::uint8_t> buf, const std::vector<BlockSize>& sizes) {
  std::size_t at = 2 * sizes.size();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto [W, H] = sizes[i];
    buf[2 * i] = static_cast<std::uint8_t>((at / 2) & 0xFF);
    buf[2 * i + 1] = static_cast<std::uint8_t>((at / 2) >> 8);
    buf[at] = static_cast<std::uint8_t>((8 * W) & 0xFF);
    buf[at + 1] = static_cast<std::uint8_t>((8 * W) >> 8);
    buf[at + 2] = static_cast<std::uint8_t>(H & 0xFF);
    buf[at + 3] = static_cast<std::uint8_t>(H >> 8);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) buf[at + 4 + static_cast<std::size_t>(r) * W + c] = pattern(r, c);
    at += 4 + static_cast<std::size_t>(W) * H;
    at += at % 2;
  }
}

inline std::uint8_t screenByte(const ScreenMemory& screen, int col, int row) {
  return screen.bytes()[static_cast<std::size_t>(rowOffset(row) + col)];
}

// The screen as it must look when image rows sr.. and byte columns sc.. of a W x H block,
// w bytes by r rows, were copied to (col, row) over `before`: each byte set by definition.
inline std::vector<std::uint8_t> expectedCopy(std::vector<std::uint8_t> before, int col, int row,
                                              int W, int H, int sc, int sr, int w, int r) {
  for (int k = 0; k < r; ++k)
    for (int m = 0; m < w; ++m) {
      const int y = row + k, x = col + m, ir = sr + k, ic = sc + m;
      if (y < 0 || y >= kScreenHeight || x < 0 || x >= kScreenBytesPerRow) continue;
      if (ir < 0 || ir >= H || ic < 0 || ic >= W) continue;
      before[static_cast<std::size_t>(rowOffset(y) + x)] = pattern(ir, ic);
    }
  return before;
}

inline std::vector<std::uint8_t> screenCopy(const ScreenMemory& screen) {
  return {screen.bytes().begin(), screen.bytes().end()};
}

}  // namespace yulora::testing
