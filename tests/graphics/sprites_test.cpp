/*
 * Checks sprite copying by comparing the whole screen with one that expectedCopy builds byte by
 * byte, so a stray write shows as well as a missing one. GRPUT takes a block with skips and sizes
 * and cuts it to the image and the screen. DrawSprite takes a sprite number and a place, and cuts
 * the sprite to the window of byte columns 3 to 76 unless NoClip is set. The last test gives
 * findSprite a buffer built by hand, to see which blocks it accepts.
 */
#include "graphics/sprites.h"

#include <gtest/gtest.h>

#include "sprite_fixture.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::expectedCopy;
using testing::pattern;
using testing::screenByte;
using testing::screenCopy;

class SpriteTest : public ::testing::Test {
 protected:
  testing::TestMachine t;
  ShowState& s = *t.state;
  ScreenMemory& screen = t.machine->screen();

  void SetUp() override {
    // Sprite 1: 10 x 10; 2: 74 x 4; 3: 3 x 5 (odd width and odd block).
    testing::writeSpriteSet(s.picture.SpriteBuffer, {{10, 10}, {74, 4}, {3, 5}});
    screen.bytes().fill(0x55);
  }
  // n must be a sprite the set has, 1 to 3 here, because the optional is dereferenced unchecked.
  SpriteBlock block(int n) { return *findSprite(s.picture.SpriteBuffer, n); }
  void place(int n, int col, int row) {
    s.sprites.SpriteTable[n] = {static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)};
  }
};

TEST_F(SpriteTest, GrputStepsThroughTheInterlacedHalves) {
  // A copy from an odd row: first row in the odd half, the next one in the even half below.
  GRPUT(*t.machine, 20, 11, block(1), 0, 0, 0, 0);
  // Row 11 starts at 8192 + 5 * 80, row 12 at 6 * 80 and row 13 at 8192 + 6 * 80.
  EXPECT_EQ(screen.bytes()[8192 + 5 * 80 + 20], pattern(0, 0));
  EXPECT_EQ(screen.bytes()[6 * 80 + 20], pattern(1, 0));
  EXPECT_EQ(screen.bytes()[8192 + 6 * 80 + 29], pattern(2, 9));
}

TEST_F(SpriteTest, GrputCopiesExactlyTheAskedPart) {
  struct Case {
    const char* what;
    int col, row, sc, sr, width, rows;
    int w, r;  // the run the copy must make
  };
  // A width or rows of 0 stands for what the skip leaves, 10 - 3 = 7 rows in the second case. So
  // does a width equal to the full W: 10 after a skip of 4 copies 6.
  const Case cases[] = {
      {"whole image", 20, 30, 0, 0, 0, 0, 10, 10},
      {"rows 0 with skip rows 3: image rows 3-9", 20, 30, 0, 3, 0, 0, 10, 7},
      {"width equal to W means everything right of the skip", 20, 30, 4, 0, 10, 0, 6, 10},
      {"a part", 40, 101, 2, 5, 3, 4, 3, 4},
      {"odd width: every row's last byte", 0, 0, 0, 0, 0, 0, 3, 5},
  };
  for (const Case& c : cases) {
    screen.bytes().fill(0x55);
    // Column 0 marks the one case meant for the 3 x 5 sprite.
    const int n = c.col == 0 ? 3 : 1;
    const SpriteBlock b = block(n);
    const auto want =
        expectedCopy(screenCopy(screen), c.col, c.row, b.W, b.H, c.sc, c.sr, c.w, c.r);
    GRPUT(*t.machine, c.col, c.row, b, c.sc, c.sr, c.width, c.rows);
    EXPECT_EQ(screenCopy(screen), want) << c.what;
  }
}

TEST_F(SpriteTest, GrputLeavesOutWhatFallsOutsideTheScreenOrImage) {
  struct Case {
    int col, row, sc, sr, width, rows;
  };
  // At (75, 195) 5 x 5 bytes remain on the screen; at (-4, -3) the image's right 6 columns and
  // lower 7 rows do. Skips of -2 start outside the image, so its first byte lands at (12, 12), and
  // skips of 8 leave 2 x 2.
  const Case cases[] = {{75, 195, 0, 0, 0, 0},  {-4, -3, 0, 0, 0, 0},       {78, 0, 0, 0, 0, 0},
                        {0, 199, 0, 0, 0, 0},   {10, 10, -2, -2, 12, 12},   {10, 10, 8, 8, 9, 9},
                        {0, 0, 0, 0, 200, 300}, {30000, 30000, 0, 0, 0, 0}, {10, 10, 0, 0, -5, 3}};
  for (const Case& c : cases) {
    screen.bytes().fill(0x55);
    const SpriteBlock b = block(1);
    // Restates GRPUT's size rule without any cutting, since expectedCopy drops the outside bytes
    // itself.
    const int w = (c.width == 0 || c.width == b.W) ? b.W - c.sc : c.width;
    const int r = c.rows == 0 ? b.H - c.sr : c.rows;
    const auto want = expectedCopy(screenCopy(screen), c.col, c.row, b.W, b.H, c.sc, c.sr, w, r);
    GRPUT(*t.machine, c.col, c.row, b, c.sc, c.sr, c.width, c.rows);
    EXPECT_EQ(screenCopy(screen), want) << c.col << "," << c.row;
  }
}

TEST_F(SpriteTest, GrputCostsMachineTime) {
  const MachineTicks before = t.machine->now();
  GRPUT(*t.machine, 20, 30, block(1), 0, 0, 0, 0);
  const CostTable& costs = t.machine->costs();
  EXPECT_EQ(t.machine->now() - before, costs.copyCall + 100 * costs.copyByte);
}

TEST_F(SpriteTest, DrawSpriteClipsToTheWindow) {
  struct Case {
    const char* what;
    int n, col, row;
    int width;
    bool noClip;
    int drawCol, sc, w;  // w 0: nothing drawn
  };
  // A sprite cut at the left keeps its other bytes in their screen places: at column 1, 3 - 1 = 2
  // bytes go and 8 are drawn from 3; at -6 nine go and one is left. At the right, column 70 leaves
  // 76 - 70 + 1 = 7.
  const Case cases[] = {
      {"column 1: two bytes left out, drawn from column 3", 1, 1, 20, 0, false, 3, 2, 8},
      {"right edge past 76 is cut there", 1, 70, 20, 0, false, 70, 0, 7},
      {"column 76 draws one byte", 1, 76, 20, 0, false, 76, 0, 1},
      {"column 77 draws nothing", 1, 77, 20, 0, false, 0, 0, 0},
      {"far left draws nothing", 1, -8, 20, 0, false, 0, 0, 0},
      {"column -6 keeps the last byte", 1, -6, 20, 0, false, 3, 9, 1},
      {"Width 5 draws the left five bytes", 1, 20, 20, 5, false, 20, 0, 5},
      {"NoClip at column 0", 1, 0, 20, 0, true, 0, 0, 10},
      {"NoClip at column 77 (a 3-byte sprite)", 3, 77, 20, 0, true, 77, 0, 3},
      {"a full-width picture at column 3", 2, 3, 11, 0, false, 3, 0, 74},
  };
  for (const Case& c : cases) {
    screen.bytes().fill(0x55);
    place(c.n, c.col, c.row);
    const SpriteBlock b = block(c.n);
    const auto want =
        c.w == 0 ? screenCopy(screen)
                 : expectedCopy(screenCopy(screen), c.drawCol, c.row, b.W, b.H, c.sc, 0, c.w, b.H);
    DrawSprite(*t.machine, s.picture, c.n, s.sprites.SpriteTable[c.n],
               {.Width = c.width, .NoClip = c.noClip});
    EXPECT_EQ(screenCopy(screen), want) << c.what;
  }
}

TEST_F(SpriteTest, OptionsHoldForTheirOwnDrawOnly) {
  place(1, 20, 40);
  DrawSprite(*t.machine, s.picture, 1, s.sprites.SpriteTable[1], {.Width = 5, .SkipRows = 2});
  // SkipRows moves the image up, not the sprite down: screen row 40 shows image row 2.
  EXPECT_EQ(screenByte(screen, 24, 40), pattern(2, 4));
  EXPECT_EQ(screenByte(screen, 25, 40), 0x55);
  DrawSprite(*t.machine, s.picture, 1, s.sprites.SpriteTable[1]);
  EXPECT_EQ(screenByte(screen, 29, 40), pattern(0, 9)) << "the next draw is whole again";
}

TEST_F(SpriteTest, SpritesThePictureDoesNotHaveDrawNothing) {
  for (int n : {0, 4, 15, 31, -1}) {
    const auto before = screenCopy(screen);
    // The place is given directly, so that the sprite table is not indexed with numbers such as
    // -1.
    DrawSprite(*t.machine, s.picture, n, SpritePlace{20, 20}, {.SkipRows = 1});
    EXPECT_EQ(screenCopy(screen), before) << n;
  }
}

TEST(SpriteBlock, ABlockReachingPastTheBufferIsNoSprite) {
  std::vector<std::uint8_t> buf(kSpriteBufferBytes, 0);
  // 33996 is word 16998, or 0x4266, stored low byte first. The 4-byte header leaves 2 bytes for
  // pixels.
  const std::size_t at = kSpriteBufferBytes - 6;  // sprite 2's block: the last six bytes
  buf[0] = 2;                                     // sprite 1 at word 2: two sprites
  buf[2] = static_cast<std::uint8_t>((at / 2) & 0xFF);
  buf[3] = static_cast<std::uint8_t>((at / 2) >> 8);
  buf[4] = 8;  // sprite 1: 1 byte x 1 row
  buf[6] = 1;
  buf[at] = 16;     // 2 bytes wide
  buf[at + 2] = 2;  // 2 rows: 4 bytes of pixels where 2 are left
  EXPECT_EQ(spriteCount(buf), 2);
  EXPECT_TRUE(findSprite(buf, 1).has_value());
  EXPECT_FALSE(findSprite(buf, 2).has_value());
  buf[at + 2] = 1;
  EXPECT_TRUE(findSprite(buf, 2).has_value()) << "one row fits exactly";
  // A third entry would lie at bytes 4 and 5, which are already sprite 1's width.
  EXPECT_FALSE(findSprite(buf, 3).has_value()) << "past the count";
  buf[at] = 0xFF;  // a width in bits that is no multiple of 8 counts whole bytes: 31
  buf[at + 1] = 0;
  // With no rows there are no pixel bytes, so the block still fits at this width.
  buf[at + 2] = 0;
  EXPECT_EQ(findSprite(buf, 2)->W, 31);
}

}  // namespace
}  // namespace yulora
