/*
 * Loads a picture, places its sprites and plays the scene as a fixed run of draws, waits and song
 * plays. The set-up has to run first, since the animation takes its sprite positions from the
 * table and its notes from the slots filled there. The table is also working state: the walks and
 * the closing draws overwrite columns of sprites 7 to 9, so a repeat of the animation needs the
 * set-up again.
 */
#include "core/paced_delay.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/songs.h"

namespace yulora {

namespace {

constexpr CoordinatePair kStagePairs[] = {{12, 12},   {72, 75},   {120, 115}, {112, 110},
                                          {112, 110}, {112, 110}, {28, 75},   {32, 110},
                                          {60, 75},   {180, 99},  {108, 75},  {168, 83}};

// The walking figure's four draws from column w.
void walk(ShowState& s, int w) {
  // Sprite number and offset from w. The last draw lands at w + 8, so calls whose w rises by 8
  // join into one walk.
  const int steps[4][2] = {{7, 0}, {8, 1}, {7, 4}, {9, 8}};
  for (const auto& step : steps) {
    column(s, step[0]) = static_cast<std::int16_t>(w + step[1]);
    DrawSprite(s, step[0]);
    PacedDelay(s, 9000);
  }
}

void drawLeftPart(ShowState& s, int n, int width) {
  DrawSprite(s, n, {.Width = width});
}

}  // namespace

void StageMouseSoldier(ShowState& s) {
  LoadPicture(s, "X06C.HSL", true);
  FillSpriteTable(s, kStagePairs);
}

void MouseSoldierSetUp(ShowState& s) {
  StageMouseSoldier(s);
  StoreSong(s, Song::MouseSoldier);
}

void MouseSoldierAnimation(ShowState& s) {
  PlaySlots(s, {1, 2});
  PlaySlots(s, {3, 4});

  // The curtain: sprite 1 is revealed as far as the right end of sprite 10.
  const int e10 = column(s, 10) + spriteWidthBytes(s, 10) - 1;
  {
    PaceMark mark(s, "curtain");
    for (int j = 3; j <= 76; ++j) {
      FillBlackBox(s, 4 * j, 12, 4 * j + 3, 188);
      // Byte column j was just blacked, so the sprites go on top of it. Sprite 1 starts at column
      // 3: at j = 10 its first 8 columns show.
      if (column(s, 1) <= j && j <= e10) drawLeftPart(s, 1, j - column(s, 1) + 1);
      if (j >= column(s, 2)) drawLeftPart(s, 2, j - column(s, 2) + 1);
      PacedDelay(s, 400);
    }
  }

  PlaySlots(s, {5});
  for (int i = 0; i < 5; ++i) {
    DrawSprite(s, 2);
    PacedDelay(s, 15000);
    DrawSprite(s, 3);
    PacedDelay(s, 15000);
  }
  PlaySlots(s, {6});
  for (int n = 4; n <= 6; ++n) {
    DrawSprite(s, n);
    PacedDelay(s, 25000);
  }
  PlaySlots(s, {7});
  PlaySlots(s, {8});
  for (int w : {7, 15, 23, 31}) walk(s, w);
  PlaySlots(s, {9});
  for (int w : {39, 47, 55, 63}) walk(s, w);
  // Wipes byte columns 68 to 76; the walk's last draw, at 63 + 8 = 71, starts in there.
  FillBlackBox(s, 272, 70, 307, 180);

  PlaySlots(s, {10});
  {
    PaceMark mark(s, "second sweep");
    for (int j = 3; j <= 76; ++j) {
      FillBlackBox(s, 4 * j, 12, 4 * j + 3, 75);
      if (j >= column(s, 10)) drawLeftPart(s, 10, j - column(s, 10) + 1);
      PacedDelay(s, 400);
    }
  }
  PlaySlots(s, {11});
  // Negative columns bring the figure in from beyond the left edge.
  for (int w : {-29, -21, -13, -5}) walk(s, w);

  // The last walk left sprite 7 at column -1, so its place is set anew.
  column(s, 7) = 3;
  row(s, 7) = 75;
  DrawSprite(s, 7);
  PacedDelay(s, 12000);
  column(s, 9) = 7;
  row(s, 9) = 75;
  DrawSprite(s, 9);
  PacedDelay(s, 12000);
  column(s, 7) = 4;
  row(s, 7) = 75;
  DrawSprite(s, 7);
  PacedDelay(s, 12000);
  DrawSprite(s, 11);
  PacedDelay(s, 20000);
  DrawSprite(s, 7);
  DrawSprite(s, 12);
  PacedDelay(s, 14000);
  FinishSong(s);
}

}  // namespace yulora
