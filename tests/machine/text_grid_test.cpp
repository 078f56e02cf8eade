#include "machine/text_grid.h"

#include <gtest/gtest.h>

#include "machine/font8x8.h"

namespace yulora {
namespace {

// The cell's pixels as glyph rows, colour 3 read as lit.
Glyph cellAt(const ScreenMemory& s, int row, int column) {
  Glyph g{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (s.pixel(8 * (column - 1) + c, 8 * (row - 1) + r) == 3) g[r] |= 0x80 >> c;
  return g;
}

TEST(TextGrid, PrintsGlyphsAtTheCursorAndRewritesTheWholeCell) {
  ScreenMemory s;
  s.fillBox(0, 0, 319, 199, 2);
  TextGrid t(s);
  t.locate(3, 5);
  EXPECT_EQ(t.print("A\x04"), 2);
  EXPECT_EQ(cellAt(s, 3, 5), glyphFor('A'));
  EXPECT_EQ(cellAt(s, 3, 6), glyphFor(4));
  // Unlit pixels of a printed cell become colour 0; the next cell keeps its colour.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_NE(s.pixel(32 + c, 16 + r), 2);
  EXPECT_EQ(s.pixel(48, 16), 2);
  EXPECT_EQ(t.column(), 7);
}

TEST(TextGrid, LineEndAndWrapMoveToTheNextRow) {
  ScreenMemory s;
  TextGrid t(s);
  t.locate(1, 39);
  t.print("XYZ");
  EXPECT_EQ(t.row(), 2);
  EXPECT_EQ(t.column(), 2);
  EXPECT_EQ(cellAt(s, 2, 1), glyphFor('Z'));
  t.newLine();
  EXPECT_EQ(t.row(), 3);
  EXPECT_EQ(t.column(), 1);
}

}  // namespace
}  // namespace yulora
