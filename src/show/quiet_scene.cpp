/*
 * Shows four still sprites one after another, with long waits and song plays between them. The
 * song starts in the set-up with slots 1 and 2 and the animation continues from slot 3, so the two
 * must run in that order.
 */
#include "core/paced_delay.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/songs.h"

namespace yulora {

namespace {

constexpr CoordinatePair kQuietPairs[] = {{252, 74}, {252, 106}, {28, 12}, {28, 12}};

// Repeats the wait because one delay is a 16-bit number: five times 30000 would not fit.
void waitTimes(ShowState& s, int times, std::int16_t d) {
  for (int i = 0; i < times; ++i) PacedDelay(s, d);
}

}  // namespace

void StageQuietScene(ShowState& s) {
  // This scene fills its table before it loads its picture.
  FillSpriteTable(s, kQuietPairs);
  LoadPicture(s, "X09C.HSL", true);
}

void QuietSceneSetUp(ShowState& s) {
  StageQuietScene(s);
  StoreSong(s, Song::X09C);
  PlaySlots(s, {1, 2});
}

void QuietSceneAnimation(ShowState& s) {
  PlaySlots(s, {3, 4});
  PlaySlots(s, {5});
  PlaySlots(s, {6, 7});
  DrawSprite(s, 1);
  waitTimes(s, 5, 30000);
  PlaySlots(s, {8, 9});
  DrawSprite(s, 3);
  PacedDelay(s, 12000);
  PlaySlots(s, {10});
  DrawSprite(s, 2);
  waitTimes(s, 2, 30000);
  PlaySlots(s, {11});
  // Sprite 4 has the same table position as sprite 3 and is drawn over it.
  DrawSprite(s, 4);
  waitTimes(s, 6, 30000);
  FinishSong(s);
}

}  // namespace yulora
