#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace yulora {

inline constexpr int kSpriteBufferBytes = 34'002;
inline constexpr int kPackedBufferBytes = 20'002;

// The current picture's sprite set, and the packed form of the last compressed one.
struct PictureState {
  std::array<std::uint8_t, kSpriteBufferBytes> SpriteBuffer{};
  std::array<std::uint8_t, kPackedBufferBytes> PackedBuffer{};
  // How many bytes of PackedBuffer the last compressed read filled: expansion never reads
  // past them, whatever the stream's length says.
  std::size_t PackedBytes = 0;
  std::string PictureName;  // of the last load, whether or not it succeeded
};

}  // namespace yulora
