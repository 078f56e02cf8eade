/*
 * Runs the picture effects (zoom, closing frame, staircase wipe and the bands they are tested
 * with) on a test machine and compares the screen they leave with one worked out beforehand. Each
 * fixture test starts from a fresh sprite set and a uniformly filled screen, gives its sprite a
 * place, then runs the effect. Machine time shows how many steps ran, and a flake that falls one
 * row a pass shows how often the snow moved. Sprite columns and widths count bytes of four pixels,
 * while snow areas and frame boxes count pixels.
 */
#include "graphics/effects.h"

#include <gtest/gtest.h>

#include "graphics/snowfall.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "sprite_fixture.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::expectedCopy;
using testing::pattern;
using testing::screenCopy;

TEST(Nearest, HalvesGoAwayFromZero) {
  const std::pair<float, int> cases[] = {{2.5f, 3}, {-2.5f, -3}, {1.49f, 1}, {-1.5f, -2},
                                         {0.5f, 1}, {-0.4f, 0},  {74.0f, 74}};
  for (auto [v, want] : cases) EXPECT_EQ(Nearest(v), want) << v;
}

// The references bind into the machine held by t, so t has to stay declared before them.
class EffectTest : public ::testing::Test {
 protected:
  testing::TestMachine t;
  ShowState& s = *t.state;
  ScreenMemory& screen = t.machine->screen();

  void SetUp() override {
    // 1: a full-scene picture; 2, 3: two poses; 4: a small sprite.
    testing::writeSpriteSet(s.picture.SpriteBuffer, {{74, 178}, {5, 6}, {5, 6}, {10, 12}});
    // 0x55 sets all four pixels of a byte to colour 1, so a write outside the expected area shows
    // up in a comparison of the whole screen.
    screen.bytes().fill(0x55);
  }
  void place(int n, int col, int row) {
    s.sprites.SpriteTable[n] = {static_cast<std::int16_t>(col), static_cast<std::int16_t>(row)};
  }
  // Dereferences the search result unchecked: n must be a sprite of the current set.
  SpriteBlock block(int n) { return *findSprite(s.picture.SpriteBuffer, n); }
  // One flake that falls one row a pass from row 0 in a column off the screen: its row counts
  // the snow passes.
  void passCounter() {
    s.snow.FlakeCount = 1;
    s.snow.flakes[0] = {350, 0, 0xC0, 1};
  }
};

TEST_F(EffectTest, ZoomWithoutSnowEndsWithTheWholeImageAndTouchesNothingElse) {
  place(1, 3, 11);
  InitSnow(s.snow, 400);
  const SnowState snowBefore = s.snow;
  // Worked out before the effect runs, because it lays the sprite over the screen as it stands
  // now. The arguments after the screen are the place, the image size, the offset into the image
  // and the size of the part copied.
  const auto want = expectedCopy(screenCopy(screen), 3, 11, 74, 178, 0, 0, 74, 178);
  const MachineTicks start = t.machine->now();
  ZoomReveal(s, 1, 40, 100, 100, false);
  EXPECT_EQ(screenCopy(screen), want);
  EXPECT_EQ(s.snow.Seed, snowBefore.Seed);
  EXPECT_EQ(s.snow.flakes[0].FlakeY, snowBefore.flakes[0].FlakeY);
  EXPECT_GE(t.machine->now() - start, 99 * t.machine->costs().effectStep) << "99 steps";
}

TEST_F(EffectTest, ZoomOfASmallSpriteFromACornerCellStaysInsideIt) {
  place(4, 30, 50);
  const auto want = expectedCopy(screenCopy(screen), 30, 50, 10, 12, 0, 0, 10, 12);
  // The starts are the top-left cell, the bottom-right one (30 + 10 - 1, 50 + 12 - 1) and one in
  // the middle. The screen is refilled each round, or the image left by the round before would
  // hide a zoom that drew too little.
  for (auto [c, r] : {std::pair{30, 50}, {39, 61}, {34, 55}}) {
    screen.bytes().fill(0x55);
    ZoomReveal(s, 4, c, r, 7, false);
    EXPECT_EQ(screenCopy(screen), want) << c << "," << r;
  }
}

TEST_F(EffectTest, ZoomWithSnowAdvancesEverySeventhStepAndRedrawsOnlyTheBorder) {
  place(1, 3, 12);
  passCounter();
  ZoomReveal(s, 1, 56, 126, 70, true);
  // A count of 70 runs steps 1 to 69, so step 70 adds no pass: 63 / 7 = 9 during the zoom.
  EXPECT_EQ(s.snow.flakes[0].FlakeY, 9 + 2) << "steps 7, 14, ... 63 and twice after";
  // The sides are those of the picture, 3 x 4 = 12 and 12 + 74 x 4 - 1 = 307, but the bottom stays
  // at 187 while the picture reaches row 189.
  EXPECT_EQ(s.snow.AreaLeft, 12);
  EXPECT_EQ(s.snow.AreaTop, 12);
  EXPECT_EQ(s.snow.AreaRight, 307);
  EXPECT_EQ(s.snow.AreaBottom, 187);
  // Without flakes on the screen the bands and the border give the whole image.
  EXPECT_EQ(screenCopy(screen), expectedCopy(std::vector<std::uint8_t>(kScreenBytes, 0x55), 3, 12,
                                             74, 178, 0, 0, 74, 178));
}

TEST_F(EffectTest, ZoomWithSnowKeepsFlakesInsideButCleansTheBorder) {
  place(1, 3, 12);
  InitSnow(s.snow, 400);
  ZoomReveal(s, 1, 40, 126, 70, true);
  // Laying the picture over the finished screen gives the same screen without flakes in the
  // opening, the reference for finding them.
  const auto image = expectedCopy(screenCopy(screen), 3, 12, 74, 178, 0, 0, 74, 178);
  ScreenMemory clean;
  std::copy(image.begin(), image.end(), clean.bytes().begin());
  // The last pass after the border redraw may put flakes anywhere in the opening again.
  auto isFlake = [&](int x, int y) {
    // Colour 3 at a pixel is not enough: a flake must stand there now, so a leftover from an
    // earlier pass still fails.
    for (int i = 0; i < s.snow.FlakeCount; ++i) {
      const Flake& f = s.snow.flakes[i];
      if (f.FlakeX == x && f.FlakeY == y && screen.pixel(x, y) == 3) return true;
    }
    return false;
  };
  int differing = 0;
  for (int y = 12; y < 12 + 178; ++y)
    for (int x = 12; x < 308; ++x) {
      if (screen.pixel(x, y) == clean.pixel(x, y)) continue;
      const int c = x / 4;
      // The picture covers bytes 3 to 76 and rows 12 to 189. The border is three bytes at each
      // side, six rows at the top and seven at the bottom.
      const bool border = y < 18 || y >= 12 + 178 - 7 || c < 6 || c >= 74;
      if (border) {
        EXPECT_TRUE(isFlake(x, y)) << "border pixel " << x << "," << y;
      } else {
        ++differing;
      }
    }
  EXPECT_GT(differing, 0) << "flakes stay on the image";
}

TEST_F(EffectTest, BandsThatReachAnEdgeAreHeldToIt) {
  place(4, 30, 50);  // 10 x 12
  const PlacedSprite sp{block(4), 30, 50};
  struct Case {
    const char* what;
    int c, r, w, h;
    bool vertical;
    int col, row, sc, sr, ww, hh;  // the copy that must result
  };
  // The image covers columns 30 to 39 and rows 50 to 61. Across its thickness a band that passes
  // the edge shrinks to the last column or row; along its length it is only cut, as 9 columns from
  // 35 become 40 - 35 = 5. A start above or left of the image moves to the corner and keeps its
  // full size.
  const Case cases[] = {
      {"vertical past the right edge: last column", 38, 52, 3, 4, true, 39, 52, 9, 2, 1, 4},
      {"horizontal past the right edge: up to it", 35, 52, 9, 2, false, 35, 52, 5, 2, 5, 2},
      {"horizontal past the bottom: last row", 32, 60, 3, 4, false, 32, 61, 2, 11, 3, 1},
      {"vertical past the bottom: down to it", 32, 60, 2, 4, true, 32, 60, 2, 10, 2, 2},
      {"above and left of the image: from its corner", 28, 47, 3, 4, true, 30, 50, 0, 0, 3, 4},
  };
  for (const Case& c : cases) {
    screen.bytes().fill(0x55);
    const auto want =
        expectedCopy(screenCopy(screen), c.col, c.row, 10, 12, c.sc, c.sr, c.ww, c.hh);
    DrawBand(*t.machine, sp, c.c, c.r, c.w, c.h, c.vertical);
    EXPECT_EQ(screenCopy(screen), want) << c.what;
  }
}

TEST_F(EffectTest, ClosingFrameLeavesExactlyTheBoxOpen) {
  screen.fillBox(0, 0, 319, 199, 2);
  ClosingFrame(s, 165, 89, 248, 156, 0, 25, 0);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool closed = x >= 13 && x <= 306 && y >= 12 && y <= 187;
      const bool box = x >= 165 && x <= 248 && y >= 89 && y <= 156;
      // Colour 2 must survive both inside the box and in the margin outside the frame; only the
      // ring between them turns to colour 0.
      ASSERT_EQ(screen.pixel(x, y), closed && !box ? 0 : 2) << x << "," << y;
    }
  EXPECT_EQ(s.snow.AreaLeft, 165);
  EXPECT_EQ(s.snow.AreaTop, 89);
  EXPECT_EQ(s.snow.AreaRight, 248);
  EXPECT_EQ(s.snow.AreaBottom, 156);
}

TEST_F(EffectTest, ClosingFrameAnimationsAndSnowPasses) {
  struct Case {
    int mode, steps, frame, sprite;
    int drawn;  // the sprite left on the screen (0: none)
    int frameAfter, spriteAfter;
    int passes;
  };
  // With n steps the animation runs in steps 1 to n - 2. So 24 steps leave eleven odd ones, 1 to
  // 21: the last draws sprite 2 and AnimFrame ends at 2, while twelve draws bring it back to 1.
  // Mode 0 with two steps shows the two passes that come without animation.
  const Case cases[] = {
      // Odd steps of 1-23 draw 2, 3, 2, ...: twelve draws, the last of sprite 3.
      {1, 25, 1, 0, 3, 1, 0, 1 + 12 + 1},
      {1, 24, 1, 0, 2, 2, 0, 1 + 11 + 1},
      // Steps 5, 10, 15, 20 draw 6, 15, 6, 15; steps 3, 6, 9, 12, 18, 21 only snow.
      {2, 25, 1, 6, 15, 1, 6, 1 + 4 + 6 + 1},
      {0, 2, 1, 0, 0, 1, 0, 2},
  };
  for (const Case& c : cases) {
    testing::writeSpriteSet(s.picture.SpriteBuffer, std::vector<testing::BlockSize>(15, {5, 6}));
    // Sprites 2, 3, 6 and 15 show their number in every byte.
    for (int n : {2, 3, 6, 15}) {
      const SpriteBlock b = block(n);
      // The 5 x 6 = 30 image bytes begin 4 bytes into the block; filling from the offset itself
      // would overwrite what precedes them.
      std::fill_n(s.picture.SpriteBuffer.begin() + b.offset + 4, 30, static_cast<std::uint8_t>(n));
      place(n, 41, 94);
    }
    screen.bytes().fill(0x55);
    passCounter();
    s.sprites.AnimFrame = static_cast<std::int16_t>(c.frame);
    s.sprites.AnimSprite = static_cast<std::int16_t>(c.sprite);
    ClosingFrame(s, 165, 89, 248, 156, 0, c.steps, c.mode);
    // Pixel 164, the byte's leftmost, is closed over at the end.
    EXPECT_EQ(screen.bytes()[rowOffset(94) + 41], c.drawn ? c.drawn : 0x15)
        << c.mode << "/" << c.steps;
    EXPECT_EQ(s.sprites.AnimFrame, c.frameAfter);
    EXPECT_EQ(s.sprites.AnimSprite, c.spriteAfter);
    EXPECT_EQ(s.snow.flakes[0].FlakeY, c.passes) << c.mode << "/" << c.steps;
  }
}

TEST(StaircaseWipe, StripRowsRunFourOrFiveApartWithoutAGap) {
  const int first[] = {11, 15, 20, 24, 28, 33, 37, 42};
  for (int J = 1; J <= 8; ++J) EXPECT_EQ(wipeStripRow(11, J), first[J - 1]);
  EXPECT_EQ(wipeStripRow(11, 38), 173);
  EXPECT_EQ(wipeStripRow(11, 39), 177);
  EXPECT_EQ(wipeStripRow(11, 40), 182);
  // A strip is five rows high: starts 4 apart overlap by a row, 5 apart just meet, and 6 would
  // leave a row uncovered.
  for (int J = 1; J < 40; ++J) EXPECT_LE(wipeStripRow(11, J + 1) - wipeStripRow(11, J), 5);
  EXPECT_EQ(wipeStripRow(11, 40) + 5 - 1, 186);
}

TEST_F(EffectTest, WipeEndsWithTheWholeImageAndDrawsOnlyInsideIt) {
  place(1, 3, 11);
  const auto want = expectedCopy(screenCopy(screen), 3, 11, 74, 178, 0, 0, 74, 178);
  const MachineTicks start = t.machine->now();
  StaircaseWipe(s, 1, 12, 11, 300, 2, 5);
  EXPECT_EQ(screenCopy(screen), want);
  // Forty strips a pass for 100 passes, except that the pass in which a strip finishes ends
  // there: 4000 - (0 + 1 + ... + 39) strips looked at.
  const MachineTicks took = t.machine->now() - start;
  EXPECT_GE(took, 3220 * t.machine->costs().wipeStrip);
  // The lower bound counts only the strips looked at; the upper one allows half a second more for
  // the drawing.
  EXPECT_LT(took, 3220 * t.machine->costs().wipeStrip + kTicksPerSecond / 2) << "and the copies";
}

// The set holds sprites 1 to 4, so the search for 9 finds nothing and both effects must leave the
// screen as it was.
TEST_F(EffectTest, EffectsOnAMissingSpriteDoNothing) {
  const auto before = screenCopy(screen);
  ZoomReveal(s, 9, 40, 100, 10, false);
  StaircaseWipe(s, 9, 12, 11, 300, 2, 5);
  EXPECT_EQ(screenCopy(screen), before);
}

}  // namespace
}  // namespace yulora
