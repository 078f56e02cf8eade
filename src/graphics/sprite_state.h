#pragma once

#include <array>
#include <cstdint>

namespace yulora {

// The finale's letters are the most a picture holds: A to Z, blank, apostrophe, dash and the
// accented letters.
inline constexpr int kSpriteTableEntries = 54;

struct SpritePlace {
  std::int16_t column = 0;  // byte column
  std::int16_t row = 0;     // pixel row
};

// Where each sprite of the current picture stands, entries 1 to kSpriteTableEntries.
using PlaceTable = std::array<SpritePlace, kSpriteTableEntries + 1>;

// How much of a sprite one draw takes: Width bytes (0: everything right of SkipCols) of Rows
// rows (0: all below SkipRows), starting SkipCols bytes and SkipRows rows into the image;
// without NoClip the draw is kept inside byte columns 3 to 76. Given to each draw.
struct SpriteDrawState {
  int Width = 0;
  int SkipCols = 0;
  int SkipRows = 0;
  int Rows = 0;
  bool NoClip = false;
};

// The sprite table, and the closing frame's animation shared with the scene that runs it:
// mode 1 alternates sprites AnimFrame + 1, mode 2 alternates AnimSprite with 21 - AnimSprite.
struct SpriteState {
  PlaceTable SpriteTable{};
  std::int16_t AnimFrame = 1;
  std::int16_t AnimSprite = 0;
};

}  // namespace yulora
