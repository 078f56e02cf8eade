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
  const int steps[4][2] = {{7, 0}, {8, 1}, {7, 4}, {9, 8}};
  for (const auto& step : steps) {
    column(s, step[0]) = static_cast<std::int16_t>(w + step[1]);
    DrawSprite(s, step[0]);
    wait(s, 9000);
  }
}

void drawLeftPart(ShowState& s, int n, int width) {
  DrawSprite(s, n, {.Width = width});
}

}  // namespace

void stageMouseSoldier(ShowState& s) {
  LoadPicture(s, "X06C.HSL", true);
  fillSpriteTable(s, kStagePairs);
}

void MouseSoldierSetUp(ShowState& s) {
  stageMouseSoldier(s);
  StoreSong(s, Song::MouseSoldier);
}

void MouseSoldierAnimation(ShowState& s) {
  play(s, {1, 2});
  play(s, {3, 4});

  // The curtain: sprite 1 is revealed as far as the right end of sprite 10.
  const int e10 = column(s, 10) + spriteWidthBytes(s, 10) - 1;
  {
    PaceMark mark(s, "curtain");
    for (int j = 3; j <= 76; ++j) {
      blackBox(s, 4 * j, 4 * j + 3, 12, 188);
      if (column(s, 1) <= j && j <= e10) drawLeftPart(s, 1, j - column(s, 1) + 1);
      if (j >= column(s, 2)) drawLeftPart(s, 2, j - column(s, 2) + 1);
      wait(s, 400);
    }
  }

  play(s, {5});
  for (int i = 0; i < 5; ++i) {
    DrawSprite(s, 2);
    wait(s, 15000);
    DrawSprite(s, 3);
    wait(s, 15000);
  }
  play(s, {6});
  for (int n = 4; n <= 6; ++n) {
    DrawSprite(s, n);
    wait(s, 25000);
  }
  play(s, {7});
  play(s, {8});
  for (int w : {7, 15, 23, 31}) walk(s, w);
  play(s, {9});
  for (int w : {39, 47, 55, 63}) walk(s, w);
  blackBox(s, 272, 307, 70, 180);

  play(s, {10});
  {
    PaceMark mark(s, "second sweep");
    for (int j = 3; j <= 76; ++j) {
      blackBox(s, 4 * j, 4 * j + 3, 12, 75);
      if (j >= column(s, 10)) drawLeftPart(s, 10, j - column(s, 10) + 1);
      wait(s, 400);
    }
  }
  play(s, {11});
  for (int w : {-29, -21, -13, -5}) walk(s, w);

  column(s, 7) = 3;
  row(s, 7) = 75;
  DrawSprite(s, 7);
  wait(s, 12000);
  column(s, 9) = 7;
  row(s, 9) = 75;
  DrawSprite(s, 9);
  wait(s, 12000);
  column(s, 7) = 4;
  row(s, 7) = 75;
  DrawSprite(s, 7);
  wait(s, 12000);
  DrawSprite(s, 11);
  wait(s, 20000);
  DrawSprite(s, 7);
  DrawSprite(s, 12);
  wait(s, 14000);
  FinishSong(s);
}

}  // namespace yulora
