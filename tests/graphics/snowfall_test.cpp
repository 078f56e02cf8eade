/*
 * Steps hand-placed flakes, or the generated 400, and reads the screen afterwards. In a pass a
 * flake puts back the pixel it saved, falls by its Speed, then, if it is inside the area, saves
 * the pixel it lands on and draws colour 3 there. The saved colour sits in the top two bits of
 * Saved, and 0xC0, which is colour 3, means there is nothing to put back.
 */
#include "graphics/snowfall.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace yulora {
namespace {

class SnowTest : public ::testing::Test {
 protected:
  testing::TestMachine t;
  ShowState& s = *t.state;
  ScreenMemory& screen = t.machine->screen();

  // Only the given flakes fall, in a full-screen area.
  void flakes(std::initializer_list<Flake> list) {
    s.snow.FlakeCount = static_cast<std::int16_t>(list.size());
    std::copy(list.begin(), list.end(), s.snow.flakes.begin());
    SetSnowArea(s.snow, 0, 0, 319, 199);
  }
  // A flake that has drawn nothing yet: Saved starts at 0xC0, so the first pass restores no pixel
  // at its starting place.
  static Flake at(int x, int y, int speed) {
    return {static_cast<std::int16_t>(x), static_cast<std::uint8_t>(y), 0xC0,
            static_cast<std::uint8_t>(speed)};
  }
};

TEST_F(SnowTest, TheGeneratorMakesTheKnownFirstFlakes) {
  InitSnow(s.snow, 400);
  EXPECT_EQ(s.snow.FlakeCount, 400);
  const int want[3][3] = {{256, 54, 4}, {234, 35, 4}, {295, 225, 4}};
  for (int i = 0; i < 3; ++i) {
    const Flake& f = s.snow.flakes[i];
    EXPECT_EQ(f.FlakeX, want[i][0]) << i;
    EXPECT_EQ(f.FlakeY, want[i][1]) << i;
    EXPECT_EQ(f.Speed, want[i][2]) << i;
    EXPECT_EQ(f.Saved, 0xC0);
  }
  for (int i = 0; i < 400; ++i) {
    EXPECT_LE(s.snow.flakes[i].FlakeX, 382);
    EXPECT_GE(s.snow.flakes[i].Speed, 3);
    EXPECT_LE(s.snow.flakes[i].Speed, 6);
  }
}

TEST_F(SnowTest, NothingShowsBeforeTheFirstArea) {
  InitSnow(s.snow, 400);
  const MachineTicks before = t.machine->now();
  AdvanceSnow(*t.machine, s.snow, 300);
  for (std::uint8_t b : screen.bytes()) ASSERT_EQ(b, 0);
  // Time is charged for each flake in each pass even though none is drawn.
  EXPECT_EQ(t.machine->now() - before, 300 * 400 * t.machine->costs().snowFlake);
}

TEST_F(SnowTest, AFlakeSavesAndRestoresThePixelUnderIt) {
  screen.fillBox(0, 0, 319, 199, 2);
  flakes({at(10, 50, 3)});
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(10, 53), 3);
  EXPECT_EQ(screen.pixel(9, 53), 2) << "only its two bits change";
  EXPECT_EQ(s.snow.flakes[0].Saved, 2 << 6);
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(10, 53), 2);
  EXPECT_EQ(screen.pixel(10, 56), 3);
}

TEST_F(SnowTest, APixelDrawnOverTheFlakeStaysUnlessItIsColourThree) {
  flakes({at(10, 50, 3), at(20, 50, 3)});
  screen.fillBox(0, 0, 319, 199, 1);
  AdvanceSnow(*t.machine, s.snow, 1);
  screen.setPixel(10, 53, 2);  // a sprite drawn over the first flake
  screen.setPixel(20, 53, 3);  // and a white one over the second
  // The old pixel is put back only where the screen still shows 3. A white sprite pixel can't be
  // told from the flake, so it is replaced by the saved 1.
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(10, 53), 2);
  EXPECT_EQ(screen.pixel(20, 53), 1) << "the saved colour is written over a white pixel";
}

TEST_F(SnowTest, AFlakeOnAWhitePixelLeavesItAndRestoresNothing) {
  screen.setPixel(10, 53, 3);
  flakes({at(10, 50, 3)});
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(s.snow.flakes[0].Saved, 0xC0);
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(10, 53), 3);
}

TEST_F(SnowTest, TwoFlakesOnOnePixelLeaveNoWhiteBehind) {
  screen.fillBox(0, 0, 319, 199, 1);
  // Both land on row 45, 40 + 5 and 42 + 3, and the first flake draws first. The second finds that
  // white, and if it put it back later the dot would stay.
  flakes({at(30, 40, 5), at(30, 42, 3)});
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(30, 45), 3);
  EXPECT_EQ(s.snow.flakes[0].Saved, 1 << 6);
  EXPECT_EQ(s.snow.flakes[1].Saved, 0xC0);
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(30, 45), 1);
}

TEST_F(SnowTest, AFlakePastTheBottomIsRebornAtTheAreaTop) {
  flakes({at(10, 197, 3)});
  // Has to follow flakes(), which sets the full-screen area. 197 + 3 = 200 is past the bottom row
  // 199.
  SetSnowArea(s.snow, 0, 20, 319, 199);
  const std::uint16_t seed = s.snow.Seed;
  AdvanceSnow(*t.machine, s.snow, 1);
  const Flake f = s.snow.flakes[0];
  EXPECT_EQ(f.FlakeY, 20);
  EXPECT_NE(s.snow.Seed, seed) << "a generator step gave it a new column and speed";
  for (std::uint8_t b : screen.bytes()) ASSERT_EQ(b, 0) << "not drawn in the pass it is reborn";
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(s.snow.flakes[0].FlakeY, 20 + f.Speed);
  // The new column may lie right of the screen, where there is no pixel to check.
  if (f.FlakeX <= 319) {
    EXPECT_EQ(screen.pixel(f.FlakeX, 20 + f.Speed), 3);
  }
}

TEST_F(SnowTest, OnlyFlakesInsideTheAreaShow) {
  flakes({at(9, 50, 3), at(10, 50, 3), at(20, 50, 3), at(21, 50, 3), at(15, 96, 4)});
  // The edges belong to the area: after falling 3, the first four flakes are on its top row 53,
  // and columns 10 and 20 show while 9 and 21 don't.
  SetSnowArea(s.snow, 10, 53, 20, 99);
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.pixel(9, 53), 0);
  EXPECT_EQ(screen.pixel(10, 53), 3);
  EXPECT_EQ(screen.pixel(20, 53), 3);
  EXPECT_EQ(screen.pixel(21, 53), 0);
  EXPECT_EQ(screen.pixel(15, 100), 0) << "below the area it falls on unseen";
}

TEST_F(SnowTest, AnAreaBeyondEveryColumnClearsTheSnow) {
  screen.fillBox(0, 0, 319, 199, 2);
  // A copy, not a reference, so it keeps the screen as it was before the snow.
  const auto picture = screen.bytes();
  InitSnow(s.snow, 400);
  SetSnowArea(s.snow, 12, 12, 307, 187);
  AdvanceSnow(*t.machine, s.snow, 40);
  EXPECT_NE(screen.bytes(), picture);
  // Generated columns end at 382, so with a left edge of 1000 the next pass restores the old
  // pixels and draws no new ones.
  SetSnowArea(s.snow, 1000, 12, 307, 187);
  AdvanceSnow(*t.machine, s.snow, 1);
  EXPECT_EQ(screen.bytes(), picture);
}

TEST_F(SnowTest, ColumnsPastTheRightEdgeRunIntoTheNextRowButNeverPastTheScreen) {
  flakes({at(330, 190, 9)});
  // The right edge of 400 lets column 330 through; 330 / 4 = 82, remainder 2, which is the third
  // pair of bits in the byte.
  SetSnowArea(s.snow, 0, 0, 400, 199);
  AdvanceSnow(*t.machine, s.snow, 1);
  // Column 330 of row 199 is byte 82 of that row, past its 80 bytes but still inside the
  // screen memory: bits 3-2 of it.
  EXPECT_EQ(screen.bytes()[rowOffset(199) + 82], 0x0C);
}

}  // namespace
}  // namespace yulora
