/*
 * Reads and writes two-bit pixels in the interlaced screen bytes, and builds boxes, lines and
 * block copies from them. pixel and setPixel find the byte with rowOffset and the bit pair with
 * shiftOf; the other methods reach the screen through these two. capture and putBlock share one
 * block format: a four-byte header, low bytes first, then rows with the leftmost pixel in the top
 * bits.
 */
#include "machine/screen_memory.h"

#include <algorithm>
#include <cstdlib>

namespace yulora {

namespace {

bool onScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// Four pixels share a byte, the leftmost highest: x = 4 gives shift 6, x = 5 gives 4, x = 7 gives
// 0.
int shiftOf(int x) {
  return 6 - 2 * (x % 4);
}

}  // namespace

int ScreenMemory::pixel(int x, int y) const {
  if (!onScreen(x, y)) return -1;
  return (bytes_[rowOffset(y) + x / 4] >> shiftOf(x)) & 3;
}

void ScreenMemory::setPixel(int x, int y, int colour) {
  if (!onScreen(x, y)) return;
  std::uint8_t& b = bytes_[rowOffset(y) + x / 4];
  const int s = shiftOf(x);
  b = static_cast<std::uint8_t>((b & ~(3 << s)) | ((colour & 3) << s));
}

long ScreenMemory::fillBox(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  long count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) setPixel(x, y, colour);
    // A box wholly off to the right has, say, left 330 and right 319; the width of -10 is held at
    // 0.
    count += std::max(0, right - left + 1);
  }
  return count;
}

long ScreenMemory::line(int x1, int y1, int x2, int y2, int colour) {
  // Bresenham, both ends included.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  long count = 0;
  for (;;) {
    setPixel(x1, y1, colour);
    ++count;
    if (x1 == x2 && y1 == y2) break;
    // Both tests use this one value, so a step can move in x, in y or in both. From (0,0) to
    // (3,1), err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
  return count;
}

bool ScreenMemory::capture(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const {
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  // With the corners sorted, these two being on the screen puts the whole rectangle on it.
  if (!onScreen(left, top) || !onScreen(right, bottom)) return false;
  const int w = right - left + 1, h = bottom - top + 1;
  if (buffer.size() < capturedBlockSize(w, h)) return false;
  const int rowBytes = (2 * w + 7) / 8;
  const int bits = 2 * w;
  buffer[0] = static_cast<std::uint8_t>(bits & 0xFF);
  buffer[1] = static_cast<std::uint8_t>(bits >> 8);
  buffer[2] = static_cast<std::uint8_t>(h & 0xFF);
  buffer[3] = static_cast<std::uint8_t>(h >> 8);
  std::size_t out = 4;
  for (int y = top; y <= bottom; ++y) {
    for (int b = 0; b < rowBytes; ++b) {
      std::uint8_t v = 0;
      for (int p = 0; p < 4; ++p) {
        const int x = left + 4 * b + p;
        // Padding past the right edge is 0; pixels of the neighbouring picture must not get into
        // the block.
        const int c = x <= right ? pixel(x, y) : 0;
        v = static_cast<std::uint8_t>(v | (c << (6 - 2 * p)));
      }
      buffer[out++] = v;
    }
  }
  return true;
}

bool ScreenMemory::putBlock(int x, int y, std::span<const std::uint8_t> block, DrawMode mode) {
  if (block.size() < 4) return false;
  const int bits = block[0] | (block[1] << 8);
  const int h = block[2] | (block[3] << 8);
  const int w = bits / 2;
  const int rowBytes = (bits + 7) / 8;
  // An empty block counts as drawn, wherever it is placed.
  if (w <= 0 || h <= 0) return true;
  if (x < 0 || y < 0 || x + w > kScreenWidth || y + h > kScreenHeight) return false;
  // The last check before any write, so a false return leaves the screen as it was.
  if (block.size() < 4 + static_cast<std::size_t>(rowBytes) * h) return false;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const std::uint8_t b = block[4 + r * rowBytes + c / 4];
      const int v = (b >> (6 - 2 * (c % 4))) & 3;
      const int old = pixel(x + c, y + r);
      int out = v;
      switch (mode) {
        case DrawMode::Replace:
          out = v;
          break;
        case DrawMode::InvertedReplace:
          // Flips both bits: 0 becomes 3, 1 becomes 2.
          out = 3 - v;
          break;
        case DrawMode::Xor:
          out = old ^ v;
          break;
        case DrawMode::Or:
          out = old | v;
          break;
        case DrawMode::And:
          out = old & v;
          break;
      }
      setPixel(x + c, y + r, out);
    }
  }
  return true;
}

}  // namespace yulora
