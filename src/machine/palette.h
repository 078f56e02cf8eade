#pragma once

#include <array>
#include <cstdint>

namespace yulora {

using Rgb = std::array<std::uint8_t, 3>;
using Palette = std::array<Rgb, 4>;

// Colour 0 black with 1-3 light cyan, light red, bright white; the alternate set of slow
// machines shows 1-3 as green, red and light grey.
inline constexpr Palette kNormalPalette{
    {{0x00, 0x00, 0x00}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0xFF}}};
inline constexpr Palette kAlternatePalette{
    {{0x00, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}}};

}  // namespace yulora
