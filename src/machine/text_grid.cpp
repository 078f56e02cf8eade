#include "machine/text_grid.h"

#include <algorithm>

#include "machine/font8x8.h"

namespace yulora {

void TextGrid::locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  column_ = std::clamp(column, 1, kTextColumns);
}

void TextGrid::newLine() {
  column_ = 1;
  if (row_ < kTextRows) ++row_;
}

void TextGrid::drawCell(unsigned char code) {
  const Glyph& g = glyphFor(code);
  const int x0 = 8 * (column_ - 1), y0 = 8 * (row_ - 1);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) screen_.setPixel(x0 + c, y0 + r, (g[r] >> (7 - c)) & 1 ? 3 : 0);
}

int TextGrid::print(std::string_view text) {
  int cells = 0;
  for (char ch : text) {
    drawCell(static_cast<unsigned char>(ch));
    ++cells;
    // Past the last column the cursor wraps to the next row, as on the text screen.
    if (++column_ > kTextColumns) newLine();
  }
  return cells;
}

}  // namespace yulora
