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
  column(s, 6) = static_cast<std::int16_t>(m + 25);
  if (4 < column(s, 6) && column(s, 6) < 79)
    blackBox(s, 4 * column(s, 6) - 8, 4 * column(s, 6) - 1, 100, 129);
  DrawSprite(s, 6);
  column(s, 1) = static_cast<std::int16_t>(m);
  if (m > 4) blackBox(s, 4 * m - 12, 4 * m - 1, 129, 175);
  DrawSprite(s, 1);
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
  wait(s, 11000);
  w -= 5;
  if (i == 3 && pass == 2) blackBox(s, 304, 307, 100, 175);
}

}  // namespace

void stageProcession(ShowState& s) {
  LoadPicture(s, "X07C.HSL", true);
  fillSpriteTable(s, kGroupPairs);
  s.scene.ProcessionFeet = 1;
}

void ProcessionSetUp(ShowState& s) {
  stageProcession(s);
  StoreSong(s, Song::X07C);
}

void ProcessionAnimation(ShowState& s) {
  play(s, {1, 2});
  play(s, {3});
  DrawSprite(s, 1);
  wait(s, 12000);
  blackBox(s, 108, 109, 100, 110);
  column(s, 2) = 0;
  DrawSprite(s, 2, {.Width = 27});
  blackBox(s, 50, 105, 92, 96);
  wait(s, 6200);
  play(s, {4});

  // The group steps out to the left edge.
  column(s, 3) = static_cast<std::int16_t>(column(s, 2) - 5);
  DrawSprite(s, 3);
  wait(s, 8000);
  const int e = 4 * column(s, 3) + spriteWidthBytes(s, 3) * 4 - 10;
  blackBox(s, e - 32, e, row(s, 3), row(s, 3) + 85);
  column(s, 4) = static_cast<std::int16_t>(column(s, 3) - 5);
  DrawSprite(s, 4);
  wait(s, 8000);
  column(s, 5) = static_cast<std::int16_t>(column(s, 4) - 5);
  DrawSprite(s, 5);
  wait(s, 8000);
  play(s, {5, 6});
  column(s, 2) = static_cast<std::int16_t>(column(s, 5) - 5);
  DrawSprite(s, 2);
  wait(s, 8000);
  blackBox(s, 12, 32, 90, 179);
  play(s, {7, 8});

  // A black column sweeps right to left and leaves the new background behind it.
  {
    PaceMark mark(s, "sweep");
    for (int j = 76; j >= 3; --j) {
      blackBox(s, 4 * j, 4 * j + 3, 12, 188);
      column(s, 10) = static_cast<std::int16_t>(j);
      DrawSprite(s, 10, {.SkipCols = j - 3});
      if (j % 3 == 0) {
        column(s, 9) = static_cast<std::int16_t>(j);
        DrawSprite(s, 9);
      }
      wait(s, 250);
      if (j == 50) play(s, {9});
      if (j == 10) play(s, {10});
    }
  }

  int w = 75;
  for (int pass = 1; pass <= 2; ++pass)
    for (int i = 2; i <= 5; ++i) walkIn(s, i, pass, w);
  walkIn(s, 2, 3, w);
  walkIn(s, 3, 3, w);

  blackBox(s, 236, 290, 102, 178);
  blackBox(s, 143, 250, 96, 101);
  DrawSprite(s, 6);
  wait(s, 13000);
  DrawSprite(s, 7);
  wait(s, 12000);
  DrawSprite(s, 8);
  blackBox(s, 131, 219, 106, 139);

  LoadPicture(s, "X08C.HSL", true);
  fillSpriteTable(s, kProcessionPairs);
  StoreSong(s, Song::X08C);
  FinishSong(s);
  play(s, {1, 2});
  play(s, {3});
  wait(s, 20000);
  wait(s, 20000);

  for (int m = -50; m <= 8; m += 2) {
    processionStep(s, m);
    wait(s, 8000);
    if (m == -40) play(s, {4, 5});
  }
  DrawSprite(s, 4);
  play(s, {6, 7, 8, 9});

  // The tall figure's lower half joins the procession for four steps.
  int m = 10;
  for (; m <= 16; m += 2) {
    processionStep(s, m);
    row(s, 4) = 77;
    column(s, 4) = static_cast<std::int16_t>(m + 3);
    blackBox(s, 4 * column(s, 4) - 8, 4 * column(s, 4) - 1, 77, 127);
    DrawSprite(s, 4, {.Width = 21, .SkipRows = 51});
    wait(s, 7400);
  }
  column(s, 5) = static_cast<std::int16_t>(m + 1);
  DrawSprite(s, 5);
  for (m = 18; m <= 76; m += 2) {
    processionStep(s, m);
    column(s, 5) = static_cast<std::int16_t>(m + 3);
    if (column(s, 5) < 79)
      blackBox(s, 4 * column(s, 5) - 8, 4 * column(s, 5) - 1, row(s, 5), row(s, 5) + 50);
    DrawSprite(s, 5);
    wait(s, 7400);
  }
  FinishSong(s);
}

}  // namespace yulora
