#pragma once

#include "graphics/picture_state.h"
#include "graphics/sprite_block.h"
#include "graphics/sprite_state.h"
#include "machine/machine.h"

namespace yulora {

// Copies part of a block into the screen: `width` bytes (0, or the block's full width, means
// everything right of skipCols) of `rows` rows (0: all below skipRows), starting skipCols
// bytes and skipRows rows into the image, to byte column destCol of row destRow. The image
// replaces what was there. Whatever would fall outside the image or the screen is left out.
void GRPUT(Machine& m, int destCol, int destRow, const SpriteBlock& block, int skipCols,
           int skipRows, int width, int rows);

// Draws sprite n of the picture at the place, as much of it as the options say, kept inside
// byte columns 3-76 unless they say NoClip. A sprite the picture does not have draws nothing.
void DrawSprite(Machine& machine, const PictureState& picture, int n, SpritePlace place,
                const SpriteDrawState& options = {});

}  // namespace yulora
