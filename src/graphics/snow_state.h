#pragma once

#include <array>
#include <cstdint>

namespace yulora {

inline constexpr int kMaxFlakes = 400;

struct Flake {
  std::int16_t FlakeX = 0;
  std::uint8_t FlakeY = 0;
  std::uint8_t Saved = 0xC0;  // covered pixel's two bits in bits 7-6; 0xC0 stands for none
  std::uint8_t Speed = 0;
};

struct SnowState {
  std::int16_t FlakeCount = 0;
  std::int16_t AreaLeft = 0, AreaTop = 0, AreaRight = 0, AreaBottom = 0;
  std::uint16_t Seed = 0x032E;
  std::array<Flake, kMaxFlakes> flakes{};
};

}  // namespace yulora
