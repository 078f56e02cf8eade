#pragma once

#include <string_view>

#include "core/show_state.h"
#include "graphics/sprite_block.h"

namespace yulora {

// Copies part of a block into the screen: `width` bytes (0, or the block's full width, means
// everything right of skipCols) of `rows` rows (0: all below skipRows), starting skipCols
// bytes and skipRows rows into the image, to byte column destCol of row destRow. The image
// replaces what was there. Whatever would fall outside the image or the screen is left out.
void GRPUT(Machine& m, int destCol, int destRow, const SpriteBlock& block, int skipCols,
           int skipRows, int width, int rows);

// Clears the one-shot part of the draw state; NoClip stays.
void ResetDrawState(ShowState& s);

// Draws sprite SpriteIndex at its table place under the draw state, kept inside byte columns
// 3-76 unless NoClip is set, then clears the draw state. A sprite the picture does not have
// draws nothing.
void DrawSprite(ShowState& s);

// Reads `count` pairs "x,y" (pixel column, row) of a coordinate line into the sprite table
// entries 1..count, the column as a byte column. Throws std::invalid_argument when the line
// has fewer pairs or an item that is not a number.
void readCoordinateLine(ShowState& s, std::string_view line, int count);

}  // namespace yulora
