/*
 * Plays two pictures in one animation: a group that leaves to the left and walks in again from the
 * right, then a procession that crosses from left to right. Movement is made by changing table
 * columns and drawing again, with black boxes wiping what the last draw left. The second picture
 * replaces the first halfway through, along with the table entries and song slots, so the
 * animation cannot be repeated without its set-up. Song plays are placed between and inside the
 * movements.
 */
#include "core/paced_delay.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/songs.h"

namespace yulora {

namespace {

constexpr CoordinatePair kGroupPairs[] = {{44, 91},   {40, 97},  {40, 96}, {40, 96},  {48, 96},
                                          {140, 102}, {108, 57}, {84, 17}, {12, 180}, {12, 12}};
constexpr CoordinatePair kProcessionPairs[] = {{32, 129}, {32, 165}, {32, 165},
                                               {48, 26},  {48, 77},  {132, 100}};

// One step of the procession at column m; black strips wipe each sprite's trail.
void processionStep(ShowState& s, int m) {
  // The step moves two byte columns, so the strip covers the two just left of the sprite: at
  // column 10, pixels 32 to 39. The bounds keep the strip from starting left of pixel 12 or right
  // of pixel 307.
  column(s, 6) = static_cast<std::int16_t>(m + 25);
  if (4 < column(s, 6) && column(s, 6) < 79)
    FillBlackBox(s, 4 * column(s, 6) - 8, 100, 4 * column(s, 6) - 1, 129);
  DrawSprite(s, 6);
  column(s, 1) = static_cast<std::int16_t>(m);
  if (m > 4) FillBlackBox(s, 4 * m - 12, 129, 4 * m - 1, 175);
  DrawSprite(s, 1);
  // The value swaps between 1 and 2, so sprites 2 and 3 take turns under sprite 1. It must start
  // as 1 or 2 for n to stay on those two.
  std::int16_t& feet = s.scene.ProcessionFeet;
  const int n = feet + 1;
  column(s, n) = static_cast<std::int16_t>(m);
  DrawSprite(s, n);
  feet = static_cast<std::int16_t>(3 - feet);
}

// A figure of the group walks in from the right, five bytes a draw.
void walkIn(ShowState& s, int i, int pass, int& w) {
  column(s, i) = static_cast<std::int16_t>(w);
  DrawSprite(s, i);
  PacedDelay(s, 11000);
  w -= 5;
  if (i == 3 && pass == 2) FillBlackBox(s, 304, 100, 307, 175);
}

}  // namespace

void StageProcession(ShowState& s) {
  LoadPicture(s, "X07C.HSL", true);
  FillSpriteTable(s, kGroupPairs);
  // Each staging starts the feet on sprite 2, whatever the last pass ended on.
  s.scene.ProcessionFeet = 1;
}

void ProcessionSetUp(ShowState& s) {
  StageProcession(s);
  StoreSong(s, Song::X07C);
}

void ProcessionAnimation(ShowState& s) {
  PlaySlots(s, {1, 2});
  PlaySlots(s, {3});
  DrawSprite(s, 1);
  PacedDelay(s, 12000);
  FillBlackBox(s, 108, 100, 109, 110);
  // From here each figure stands five bytes left of the one before: columns 0, -5, -10, -15, and
  // -20 for sprite 2 again.
  column(s, 2) = 0;
  DrawSprite(s, 2, {.Width = 27});
  FillBlackBox(s, 50, 92, 105, 96);
  PacedDelay(s, 6200);
  PlaySlots(s, {4});

  // The group steps out to the left edge.
  column(s, 3) = static_cast<std::int16_t>(column(s, 2) - 5);
  DrawSprite(s, 3);
  PacedDelay(s, 8000);
  const int e = 4 * column(s, 3) + spriteWidthBytes(s, 3) * 4 - 10;
  FillBlackBox(s, e - 32, row(s, 3), e, row(s, 3) + 85);
  column(s, 4) = static_cast<std::int16_t>(column(s, 3) - 5);
  DrawSprite(s, 4);
  PacedDelay(s, 8000);
  column(s, 5) = static_cast<std::int16_t>(column(s, 4) - 5);
  DrawSprite(s, 5);
  PacedDelay(s, 8000);
  PlaySlots(s, {5, 6});
  column(s, 2) = static_cast<std::int16_t>(column(s, 5) - 5);
  DrawSprite(s, 2);
  PacedDelay(s, 8000);
  FillBlackBox(s, 12, 90, 32, 179);
  PlaySlots(s, {7, 8});

  // A black column sweeps right to left and leaves the new background behind it.
  {
    PaceMark mark(s, "sweep");
    for (int j = 76; j >= 3; --j) {
      FillBlackBox(s, 4 * j, 12, 4 * j + 3, 188);
      column(s, 10) = static_cast<std::int16_t>(j);
      // The column and the skip differ by 3, sprite 10's column in the table, so the picture keeps
      // its place while more of it shows. At j = 50 its first 47 columns are left out.
      DrawSprite(s, 10, {.SkipCols = j - 3});
      if (j % 3 == 0) {
        column(s, 9) = static_cast<std::int16_t>(j);
        DrawSprite(s, 9);
      }
      PacedDelay(s, 250);
      // These slots are played from within the loop, so the song goes on without waiting for the
      // sweep to end.
      if (j == 50) PlaySlots(s, {9});
      if (j == 10) PlaySlots(s, {10});
    }
  }

  int w = 75;
  for (int pass = 1; pass <= 2; ++pass)
    for (int i = 2; i <= 5; ++i) walkIn(s, i, pass, w);
  // A third, shorter pass: sprites 2 and 3 end at columns 35 and 30.
  walkIn(s, 2, 3, w);
  walkIn(s, 3, 3, w);

  FillBlackBox(s, 236, 102, 290, 178);
  FillBlackBox(s, 143, 96, 250, 101);
  DrawSprite(s, 6);
  PacedDelay(s, 13000);
  DrawSprite(s, 7);
  PacedDelay(s, 12000);
  DrawSprite(s, 8);
  FillBlackBox(s, 131, 106, 219, 139);

  LoadPicture(s, "X08C.HSL", true);
  FillSpriteTable(s, kProcessionPairs);
  // The old song's notes are already queued, so its slots can be overwritten before FinishSong
  // waits for them.
  StoreSong(s, Song::X08C);
  FinishSong(s);
  PlaySlots(s, {1, 2});
  PlaySlots(s, {3});
  // Two waits, since 40000 does not fit the 16-bit delay argument.
  PacedDelay(s, 20000);
  PacedDelay(s, 20000);

  for (int m = -50; m <= 8; m += 2) {
    processionStep(s, m);
    PacedDelay(s, 8000);
    if (m == -40) PlaySlots(s, {4, 5});
  }
  DrawSprite(s, 4);
  PlaySlots(s, {6, 7, 8, 9});

  // The tall figure's lower half joins the procession for four steps.
  int m = 10;
  for (; m <= 16; m += 2) {
    processionStep(s, m);
    // Sprite 4 stood at row 26; skipping 51 rows and drawing at 26 + 51 = 77 leaves its lower half
    // at the same height.
    row(s, 4) = 77;
    column(s, 4) = static_cast<std::int16_t>(m + 3);
    FillBlackBox(s, 4 * column(s, 4) - 8, 77, 4 * column(s, 4) - 1, 127);
    DrawSprite(s, 4, {.Width = 21, .SkipRows = 51});
    PacedDelay(s, 7400);
  }
  // The loop left m at 18, so sprite 5 appears at column 19, exactly where sprite 4 was last
  // drawn.
  column(s, 5) = static_cast<std::int16_t>(m + 1);
  DrawSprite(s, 5);
  for (m = 18; m <= 76; m += 2) {
    processionStep(s, m);
    column(s, 5) = static_cast<std::int16_t>(m + 3);
    // At column 79 the strip would start at pixel 308, past the picture's right edge.
    if (column(s, 5) < 79)
      FillBlackBox(s, 4 * column(s, 5) - 8, row(s, 5), 4 * column(s, 5) - 1, row(s, 5) + 50);
    DrawSprite(s, 5);
    PacedDelay(s, 7400);
  }
  FinishSong(s);
}

}  // namespace yulora
