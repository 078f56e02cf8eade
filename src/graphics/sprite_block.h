#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace yulora {

// A sprite's image inside a buffer: W bytes (four pixels each) by H rows, rows packed one
// after another. Only made for blocks that lie wholly inside their buffer.
struct SpriteBlock {
  std::size_t offset = 0;  // byte offset of the block's first word in the buffer
  int W = 0;               // width in bytes
  int H = 0;               // height in rows
  std::span<const std::uint8_t> pixels;

  std::size_t pixelBytes() const { return static_cast<std::size_t>(W) * H; }
};

inline unsigned wordAt(std::span<const std::uint8_t> buf, std::size_t offset) {
  return buf[offset] | (buf[offset + 1] << 8);
}

// How many sprites the buffer's picture has: the directory lies before the first block, so
// it holds the entries that come before the lowest block any of them points to. When the
// first block comes first, as this program writes it, that is the first entry.
int spriteCount(std::span<const std::uint8_t> buffer);

// Whether sprite n has a directory entry: entries 1..n all point past entry n.
bool inDirectory(std::span<const std::uint8_t> buffer, int n);

// The block at a byte offset, when its header and every pixel row lie inside the buffer.
std::optional<SpriteBlock> blockAt(std::span<const std::uint8_t> buffer, std::size_t offset);

// Sprite n of the picture in the buffer; absent when n is not one of its sprites or its
// block does not lie wholly inside the buffer.
std::optional<SpriteBlock> findSprite(std::span<const std::uint8_t> buffer, int n);

}  // namespace yulora
