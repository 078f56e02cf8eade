#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace yulora {

inline constexpr int kSpriteBufferBytes = 34'002;
inline constexpr int kPackedBufferBytes = 20'002;

// The current picture's sprite set and how the next one is loaded.
struct PictureState {
  std::array<std::uint8_t, kSpriteBufferBytes> SpriteBuffer{};
  std::array<std::uint8_t, kPackedBufferBytes> PackedBuffer{};
  std::string PictureName;
  std::int16_t CompressedFlag = 0;
};

}  // namespace yulora
