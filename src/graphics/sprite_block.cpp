/*
 * Finds sprites in a picture buffer that starts with a directory of 16-bit entries, low byte
 * first. findSprite checks the entry with inDirectory, then has blockAt check the block's bounds.
 */
#include "graphics/sprite_block.h"

#include <algorithm>
#include <cstdint>

namespace yulora {

int spriteCount(std::span<const std::uint8_t> buffer) {
  std::size_t lowest = SIZE_MAX;  // word position of the lowest block seen so far
  int count = 0;
  for (std::size_t n = 1; 2 * n <= buffer.size(); ++n) {
    // Entries 3, 10, 20 give 3: at n = 4 the lowest is at most 3, so the loop stops. A first entry
    // of 0 gives 0.
    lowest = std::min<std::size_t>(lowest, wordAt(buffer, 2 * (n - 1)));
    if (n > lowest) break;
    count = static_cast<int>(n);
  }
  return count;
}

bool inDirectory(std::span<const std::uint8_t> buffer, int n) {
  if (n < 1 || 2 * static_cast<std::size_t>(n) > buffer.size()) return false;
  for (int k = 1; k <= n; ++k)
    if (wordAt(buffer, 2 * static_cast<std::size_t>(k - 1)) < static_cast<unsigned>(n))
      return false;
  return true;
}

std::optional<SpriteBlock> blockAt(std::span<const std::uint8_t> buffer, std::size_t offset) {
  if (offset + 4 > buffer.size() || offset + 4 < offset) return std::nullopt;
  SpriteBlock b;
  b.offset = offset;
  // The width word counts bits, two to a pixel: 64 means 8 bytes, or 32 pixels.
  b.W = static_cast<int>(wordAt(buffer, offset) / 8);
  b.H = static_cast<int>(wordAt(buffer, offset + 2));
  if (b.pixelBytes() > buffer.size() - (offset + 4)) return std::nullopt;
  b.pixels = buffer.subspan(offset + 4, b.pixelBytes());
  return b;
}

std::optional<SpriteBlock> findSprite(std::span<const std::uint8_t> buffer, int n) {
  if (!inDirectory(buffer, n)) return std::nullopt;
  // Entries count words, so doubling gives the byte offset.
  return blockAt(buffer, 2 * static_cast<std::size_t>(wordAt(buffer, 2 * (n - 1))));
}

}  // namespace yulora
