/*
 * Draws three picture effects: a sprite opening outward from a cell, a frame closing in on a box,
 * and a wipe in staggered strips. The sprite effects find their image in the picture's buffer and
 * draw nothing when it is absent. The zoom and the frame move their edges as floats, round them
 * with Nearest only for drawing, and share a SnowState whose area they move along with the
 * opening. Each effect also spends machine time as it goes, which sets its pace.
 */
#include "graphics/effects.h"

#include <array>
#include <cmath>
#include <optional>

#include "graphics/snowfall.h"
#include "graphics/sprites.h"

namespace yulora {

namespace {

// The sprite an effect works on, at its place; absent when the picture lacks it.
std::optional<PlacedSprite> placedSprite(const PictureState& picture, int n, SpritePlace place) {
  if (n < 1 || n > kSpriteTableEntries) return std::nullopt;
  const auto block = findSprite(picture.SpriteBuffer, n);
  if (!block) return std::nullopt;
  return PlacedSprite{*block, place.column, place.row};
}

}  // namespace

// The comparisons are negated so that a NaN fails the first one and gives -1000000 instead of
// reaching lround.
int Nearest(float v) {
  // Edges of the effects stay near the screen; anything else is a caller's mistake, kept in
  // a range that cannot overflow.
  if (!(v > -1e6f)) return -1'000'000;
  if (!(v < 1e6f)) return 1'000'000;
  return static_cast<int>(std::lround(v));
}

// sc and sr are the band's offset inside the image. A band that reaches the right edge gets w = 0,
// and a vertical one is also pinned to the last column: with X 10, W 20, c 28 and w 3, sc is 18,
// so c becomes 29 and sc 19. Rows work the same way for horizontal bands.
void DrawBand(Machine& m, const PlacedSprite& sp, int c, int r, int w, int h, bool vertical) {
  const int W = sp.block.W, H = sp.block.H;
  int sc = c - sp.X, sr = r - sp.Y;
  if (w + sc >= W) {
    if (vertical) {
      c = sp.X + W - 1;
      sc = W - 1;
    }
    w = 0;
  }
  if (h + sr >= H) {
    if (!vertical) {
      r = sp.Y + H - 1;
      sr = H - 1;
    }
    h = 0;
  }
  if (sr < 0) {
    r = sp.Y;
    sr = 0;
  }
  if (sc < 0) {
    c = sp.X;
    sc = 0;
  }
  GRPUT(m, c, r, sp.block, sc, sr, w, h);
}

void ZoomReveal(Machine& m, SnowState& snow, const PictureState& picture, int n, SpritePlace place,
                int StartCol, int StartRow, int Steps, bool SnowOn) {
  const auto found = placedSprite(picture, n, place);
  if (!found) return;
  const PlacedSprite& sp = *found;
  const int X = sp.X, Y = sp.Y, W = sp.block.W, H = sp.block.H;
  const int C = StartCol, R = StartRow;
  const int N = Steps < 1 ? 1 : Steps;
  const float steps = static_cast<float>(N);

  // The opening starts as a single cell and each edge covers its own distance in N equal steps.
  // With X 10, W 20, C 20 and N 5, dL and dR are both 2.
  float L = static_cast<float>(C), T = static_cast<float>(R);
  float Rt = static_cast<float>(C + 1), B = static_cast<float>(R + 1);
  const float dL = static_cast<float>(C - X) / steps;
  const float dR = static_cast<float>(X + W - C) / steps;
  const float dT = static_cast<float>(R - Y) / steps;
  const float dB = static_cast<float>(Y + H - R) / steps;
  // One more than the step, so that neighbouring bands overlap and rounding leaves no gap.
  const int wL = Nearest(dL + 1), wR = Nearest(dR + 1);
  const int hT = Nearest(dT + 1), hB = Nearest(dB + 1);

  int sl = 0, st = 0, sr = 0, sb = 0;  // the opening as it stood at the previous step
  // Runs N - 1 steps; the drawing after the loop completes the image, and with one step it does
  // all the work.
  for (int J = 1; J <= N - 1; ++J) {
    // The first snowfall is at step 7, when the four edges have long been set, so their starting
    // zeros are never used.
    if (SnowOn && J % 7 == 0) {
      SetSnowArea(snow, sl, st, sr, sb);
      AdvanceSnow(m, snow, 1);
    }
    DrawBand(m, sp, Nearest(L), Nearest(T), wL, Nearest(B - T) + 1, true);
    // Times 4 because L counts byte columns of four pixels, while the snow area is in pixels.
    sl = Nearest(4 * L);
    L = L - dL;
    DrawBand(m, sp, Nearest(L), Nearest(T), Nearest(Rt - L) + 1, hT, false);
    st = Nearest(T);
    T = T - dT;
    DrawBand(m, sp, Nearest(Rt), Nearest(T), wR, Nearest(B - T) + 1, true);
    sr = Nearest(4 * Rt);
    Rt = Rt + dR;
    DrawBand(m, sp, Nearest(L), Nearest(B), Nearest(Rt - L) + 1, hB, false);
    sb = Nearest(B);
    B = B + dB;
    m.spend(&CostTable::effectStep);
  }

  if (!SnowOn) {
    GRPUT(m, X, Y, sp.block, 0, 0, 0, 0);
  } else {
    // The snow has left flakes all over the image: only the border is made clean.
    AdvanceSnow(m, snow, 1);
    GRPUT(m, X, Y, sp.block, 0, 0, 0, 6);
    GRPUT(m, X, Y, sp.block, 0, 0, 3, 0);
    GRPUT(m, X, Y + H - 7, sp.block, 0, H - 7, 0, 0);
    GRPUT(m, X + W - 3, Y, sp.block, W - 3, 0, 0, 0);
    AdvanceSnow(m, snow, 1);
    // Leaves the snow a wide area for whatever runs next.
    SetSnowArea(snow, 12, 12, 307, 187);
  }
}

// Fills left, bottom, right and top in turn, moving each edge before the next fill, so that later
// fills span only what is still open. With BoxLeft 113 and 50 steps, dL is 2; the loop's 48 steps
// bring L to 109 and the last fill covers the rest up to 112.
void ClosingFrame(Machine& m, SnowState& snow, const PictureState& picture, SpriteState& sprites,
                  int BoxLeft, int BoxTop, int BoxRight, int BoxBottom, int FillColour, int Steps,
                  int AnimMode) {
  const int N = Steps < 1 ? 1 : Steps;
  const float n = static_cast<float>(N);
  // Keeps the colour within 0 to 3: 5 becomes 1.
  const int colour = FillColour & 3;
  auto fill = [&](int x1, int y1, int x2, int y2) { m.fillBox(x1, y1, x2, y2, colour); };

  // Each animation frame draws a sprite at its table place and lets the snow fall once.
  auto animate = [&](int n) {
    // A number outside the table draws nothing, but the snow still falls.
    if (n >= 1 && n <= kSpriteTableEntries) DrawSprite(m, picture, n, sprites.SpriteTable[n]);
    AdvanceSnow(m, snow, 1);
  };
  AdvanceSnow(m, snow, 1);
  float L = 13, T = 12, R = 306, B = 187;
  const float dL = static_cast<float>(BoxLeft - 13) / n;
  const float dR = static_cast<float>(306 - BoxRight) / n;
  const float dT = static_cast<float>(BoxTop - 12) / n;
  const float dB = static_cast<float>(187 - BoxBottom) / n;

  for (int J = 1; J <= N - 2; ++J) {
    const float L2 = L + dL;
    fill(Nearest(L), Nearest(T), Nearest(L2), Nearest(B));
    L = L2;
    const float B2 = B - dB;
    fill(Nearest(L), Nearest(B), Nearest(R), Nearest(B2));
    B = B2;
    const float R2 = R - dR;
    fill(Nearest(R), Nearest(T), Nearest(R2), Nearest(B));
    R = R2;
    const float T2 = T + dT;
    fill(Nearest(L), Nearest(T), Nearest(R), Nearest(T2));
    T = T2;
    // Set before the animation, so that this step's snow already falls inside the smaller opening.
    SetSnowArea(snow, Nearest(L), Nearest(T), Nearest(R), Nearest(B));
    m.spend(&CostTable::effectStep);

    if (AnimMode == 1) {
      // Acts on odd steps. From AnimFrame 1 it draws sprite 2, then 3, and goes back to 1; the
      // value stays in sprites for the next call.
      if (J % 2 == 1) {
        animate(sprites.AnimFrame + 1);
        sprites.AnimFrame = static_cast<std::int16_t>(sprites.AnimFrame + 1);
        if (sprites.AnimFrame == 3) sprites.AnimFrame = 1;
      }
    } else if (AnimMode == 2) {
      if (J % 5 == 0) {
        animate(sprites.AnimSprite);
        // Swaps between two sprites that add up to 21, such as 10 and 11.
        sprites.AnimSprite = static_cast<std::int16_t>(21 - sprites.AnimSprite);
      } else if (J % 3 == 0) {
        AdvanceSnow(m, snow, 1);
      }
    }
  }

  // Close exactly onto the box.
  fill(Nearest(L), Nearest(T), BoxLeft - 1, Nearest(B));
  fill(Nearest(L), Nearest(B), Nearest(R), BoxBottom + 1);
  fill(Nearest(R), Nearest(T), BoxRight + 1, Nearest(B));
  fill(Nearest(L), Nearest(T), Nearest(R), BoxTop - 1);
  SetSnowArea(snow, BoxLeft, BoxTop, BoxRight, BoxBottom);
  AdvanceSnow(m, snow, 1);
}

// For J from 1 to 40 the product is positive, so the division rounds down. Strip 1 starts at
// WipeTop, strip 2 at WipeTop + 4 and strip 40 at WipeTop + 171.
int wipeStripRow(int WipeTop, int J) {
  // Floor(WipeTop - 4 + 4.375 J), in whole numbers.
  return WipeTop - 4 + (35 * J) / 8;
}

void StaircaseWipe(Machine& m, const PictureState& picture, int n, int WipeLeft, int WipeTop,
                   int WipeRight, int PieceWidth, int PieceRows) {
  if (n < 1 || n > kSpriteTableEntries) return;
  const auto found = findSprite(picture.SpriteBuffer, n);
  if (!found) return;
  const SpriteBlock& block = *found;
  const int FC = WipeLeft / 4;

  constexpr int kStrips = 40;
  std::array<int, kStrips + 1> StripPos{}, StripRow{};
  std::array<bool, kStrips + 1> StripDone{};
  for (int J = 1; J <= kStrips; ++J) {
    StripDone[J] = false;
    // Strip 40 starts 7 pixels beyond WipeRight and strip 1 starts 280 beyond, so each strip
    // enters one pass after the one below it.
    StripPos[J] = WipeRight + 7 * (41 - J);
    StripRow[J] = wipeStripRow(WipeTop, J);
  }

  // After 100 passes strip 1 stands at WipeRight - 420.
  for (int pass = 1; pass <= 100; ++pass) {
    for (int J = 1; J <= kStrips; ++J) {
      m.spend(&CostTable::wipeStrip);
      StripPos[J] -= 7;
      if (StripDone[J]) continue;
      if (StripPos[J] < WipeLeft) {
        StripDone[J] = true;
        // The steps of 7 can jump over WipeLeft, so the strip is drawn a last time exactly at the
        // image's left column.
        GRPUT(m, FC, StripRow[J], block, 0, StripRow[J] - WipeTop, PieceWidth, PieceRows);
        break;  // the strips below it have all finished already
      }
      if (StripPos[J] <= WipeRight) {
        // The image column follows the screen column, so a strip shows the part that belongs
        // there: with WipeLeft 40 and position 100, pc is 25 and the image column 15.
        const int pc = StripPos[J] / 4;
        GRPUT(m, pc, StripRow[J], block, pc - FC, StripRow[J] - WipeTop, PieceWidth, PieceRows);
      }
    }
  }
  // Draws the image from its top-left corner once more, over what the strips left.
  GRPUT(m, FC, WipeTop, block, 0, 0, 0, 0);
}

}  // namespace yulora
