/*
 * Draws a sprite of the loaded picture into screen memory. DrawSprite finds the block and fits the
 * wanted columns into the permitted range; GRPUT then cuts the run to image and screen and copies
 * it row by row. Columns count bytes of four pixels, rows count pixels.
 */
#include "graphics/sprites.h"

#include <algorithm>
#include <cstring>

namespace yulora {

void GRPUT(Machine& m, int destCol, int destRow, const SpriteBlock& block, int skipCols,
           int skipRows, int width, int rows) {
  const int W = block.W, H = block.H;
  const int w = (width == 0 || width == W) ? W - skipCols : width;
  const int r = rows == 0 ? H - skipRows : rows;

  // The part of the w x r run that lies inside both the image and the screen.
  const int k0 = std::max({0, -skipRows, -destRow});
  const int k1 = std::min({r, H - skipRows, kScreenHeight - destRow});
  // Offsets count from the start of the run and shift source and target together: destCol -2 with
  // skipCols 0 gives m0 = 2, so image byte 2 lands in screen column 0.
  const int m0 = std::max({0, -skipCols, -destCol});
  const int m1 = std::min({w, W - skipCols, kScreenBytesPerRow - destCol});

  long copied = 0;
  if (k0 < k1 && m0 < m1) {
    auto& screen = m.screen().bytes();
    const std::size_t run = static_cast<std::size_t>(m1 - m0);
    for (int k = k0; k < k1; ++k) {
      const std::uint8_t* src =
          block.pixels.data() + static_cast<std::size_t>(skipRows + k) * W + (skipCols + m0);
      std::memcpy(screen.data() + rowOffset(destRow + k) + destCol + m0, src, run);
    }
    copied = static_cast<long>(run) * (k1 - k0);
  }
  m.chargeCopies(1, copied);
}

void DrawSprite(Machine& m, const PictureState& picture, int n, SpritePlace place,
                const SpriteDrawState& options) {
  const auto block = findSprite(picture.SpriteBuffer, n);
  if (!block || n < 1 || n > kSpriteTableEntries) return;
  const int W = block->W;
  int width = options.Width, skipCols = options.SkipCols;
  if (width == 0) width = W - skipCols;
  int c = place.column;
  if (!options.NoClip) {
    if (place.column < 3) {
      skipCols = 3 - place.column;
      c = 3;
      width -= skipCols;
    }
    // 77 is the first column not permitted: c 70 with width 10 is cut to 7, filling 70 to 76.
    if (c + width > 77) width = 77 - c;
    if (c < 3 || c > 76) return;
    if (width + skipCols > W || skipCols < 0 || width < 0) return;
  }
  GRPUT(m, c, place.row, *block, skipCols, options.SkipRows, width, options.Rows);
}

}  // namespace yulora
