#pragma once

#include <array>
#include <cstdint>

namespace yulora {

using Glyph = std::array<std::uint8_t, 8>;  // eight rows, bit 7 is the leftmost pixel

// The 8 x 8 character set of the text grid: printable ASCII, code 4 (the diamond) and the
// accented letters of code page 437 (80 to 9A and A0 to A5 hex).
// Codes without a glyph draw as a blank cell.
const Glyph& glyphFor(unsigned char code);

}  // namespace yulora
