#pragma once

#include <array>
#include <cstdint>

namespace yulora {

inline constexpr int kSpriteTableEntries = 30;

struct SpritePlace {
  std::int16_t column = 0;  // byte column
  std::int16_t row = 0;     // pixel row
};

// One-shot settings of the next sprite draw; NoClip stays until changed.
struct SpriteDrawState {
  std::int16_t Width = 0;
  std::int16_t SkipCols = 0;
  std::int16_t SkipRows = 0;
  std::int16_t Rows = 0;
  std::int16_t NoClip = 0;
};

struct SpriteState {
  std::array<SpritePlace, kSpriteTableEntries + 1> SpriteTable{};  // index 1 to 30
  std::int16_t SpriteIndex = 0;
  SpriteDrawState DrawState;
  // The closing frame's animation, shared with the scene that runs it: mode 1 alternates
  // sprites AnimFrame + 1, mode 2 alternates AnimSprite with 21 - AnimSprite.
  std::int16_t AnimFrame = 1;
  std::int16_t AnimSprite = 0;
};

}  // namespace yulora
