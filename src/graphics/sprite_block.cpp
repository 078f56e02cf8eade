#include "graphics/sprite_block.h"

namespace yulora {

int spriteCount(std::span<const std::uint8_t> buffer) {
  if (buffer.size() < 2) return 0;
  return static_cast<int>(wordAt(buffer, 0));
}

std::optional<SpriteBlock> blockAt(std::span<const std::uint8_t> buffer, std::size_t offset) {
  if (offset + 4 > buffer.size() || offset + 4 < offset) return std::nullopt;
  SpriteBlock b;
  b.offset = offset;
  b.W = static_cast<int>(wordAt(buffer, offset) / 8);
  b.H = static_cast<int>(wordAt(buffer, offset + 2));
  if (b.pixelBytes() > buffer.size() - (offset + 4)) return std::nullopt;
  b.pixels = buffer.subspan(offset + 4, b.pixelBytes());
  return b;
}

std::optional<SpriteBlock> findSprite(std::span<const std::uint8_t> buffer, int n) {
  if (n < 1 || n > spriteCount(buffer)) return std::nullopt;
  const std::size_t entry = 2 * static_cast<std::size_t>(n - 1);
  if (entry + 2 > buffer.size()) return std::nullopt;
  return blockAt(buffer, 2 * static_cast<std::size_t>(wordAt(buffer, entry)));
}

}  // namespace yulora
