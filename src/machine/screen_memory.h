#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace yulora {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenBytesPerRow = 80;
inline constexpr int kScreenBytes = 16'384;
inline constexpr int kOddRowHalf = 8'192;

// Offset of the first byte of row y in the interlaced screen memory.
constexpr int rowOffset(int y) {
  return kOddRowHalf * (y % 2) + kScreenBytesPerRow * (y / 2);
}

// How a captured block is put back on the screen.
enum class DrawMode { Replace, InvertedReplace, Xor, Or, And };

// The screen memory of the four-colour mode, with the graphics operations that work on it.
// Pixels outside the screen are never written: drawing clips, reads return -1.
class ScreenMemory {
 public:
  ScreenMemory() { bytes_.fill(0); }

  std::array<std::uint8_t, kScreenBytes>& bytes() { return bytes_; }
  const std::array<std::uint8_t, kScreenBytes>& bytes() const { return bytes_; }

  int pixel(int x, int y) const;  // colour 0-3, or -1 outside the screen
  void setPixel(int x, int y, int colour);
  void clear() { bytes_.fill(0); }

  // Filled box with corners in either order; returns the number of pixels set.
  long fillBox(int x1, int y1, int x2, int y2, int colour);
  // Straight line between two points; returns the number of pixels set.
  long line(int x1, int y1, int x2, int y2, int colour);

  // Captures the rectangle as a block: width in bits, height, then the rows rounded up to whole
  // bytes. Returns false (and leaves the buffer alone) when the buffer is too small or the
  // rectangle leaves the screen.
  bool capture(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) const;
  // Puts a captured block with its top-left pixel at (x, y). Returns false, drawing nothing,
  // when the block is malformed or reaches past the screen's edge.
  bool putBlock(int x, int y, std::span<const std::uint8_t> block, DrawMode mode);

 private:
  std::array<std::uint8_t, kScreenBytes> bytes_;
};

// Size in bytes of the block that capture writes for a rectangle w pixels by h rows.
inline std::size_t capturedBlockSize(int w, int h) {
  return 4 + static_cast<std::size_t>(h) * ((2 * w + 7) / 8);
}

}  // namespace yulora
