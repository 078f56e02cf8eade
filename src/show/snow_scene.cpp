/*
 * Plays the snow scene: the set-up loads the picture, sprite positions and song, and the animation
 * then mixes song slots, sprite draws and snowfall steps. Music is queued ahead of the drawing it
 * accompanies, and paced delays set the speed of each loop. The sprite positions are also lent to
 * the reprise.
 */
#include "core/paced_delay.h"
#include "graphics/effects.h"
#include "graphics/snowfall.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/songs.h"

namespace yulora {

namespace {

constexpr CoordinatePair kSnowPairs[] = {{12, 11}, {164, 94}, {164, 94}, {12, 12},
                                         {60, 24}, {128, 18}, {92, 114}, {204, 113},
                                         {92, 74}, {204, 74}, {148, 74}};

// Sprites 2 and 3 in turn, as AnimFrame runs 1, 2, 1, 2.
void nextFrame(std::int16_t& f) {
  if (++f == 3) f = 1;
}

}  // namespace

std::span<const CoordinatePair> snowScenePairs() {
  return kSnowPairs;
}

void StageSnowScene(ShowState& s) {
  SetSnowArea(s.snow, 12, 12, 306, 186);
  LoadPicture(s, "X03C.HSL", true);
  FillSpriteTable(s, kSnowPairs);
}

void SnowSceneSetUp(ShowState& s) {
  StageSnowScene(s);
  StoreSong(s, Song::Snow);
}

void SnowSceneAnimation(ShowState& s) {
  std::int16_t& frame = s.sprites.AnimFrame;
  PlaySlots(s, {1, 2});
  PlaySlots(s, {3});
  {
    PaceMark mark(s, "staircase wipe");
    StaircaseWipe(s, 1, 12, 11, 300, 2, 5);
  }

  PlaySlots(s, {4, 5});
  AdvanceSnow(s);
  frame = 1;
  // Slots 4 and 5 are emptied only after they have been played; slots 1 to 3 must stay filled, as
  // they are played again below.
  EmptySlots(s, 4, 5);
  PlaySlots(s, {6, 7});
  PlaySlots(s, {8, 9});

  for (int j = 1; j <= 50; ++j) {
    ++frame;
    DrawSprite(s, frame);
    // Fifty rounds are an even number, so frame ends at 1 and the next loop starts with sprite 2.
    if (frame == 3) frame = 1;
    AdvanceSnow(s);
    PacedDelay(s, 4000);
  }

  PlaySlots(s, {1});
  PlaySlots(s, {2, 3});
  {
    PaceMark mark(s, "closing frame");
    ClosingFrame(s, 165, 89, 248, 156, 0, 25, 1);
  }

  for (int j = 1; j <= 10; ++j) {
    AdvanceSnow(s);
    DrawSprite(s, frame + 1);
    PacedDelay(s, 5000);
    nextFrame(frame);
  }

  {
    PaceMark mark(s, "zoom with snow");
    ZoomReveal(s, 4, 56, 126, 70, true);
  }

  for (int j = 1; j <= 30; ++j) {
    // Here the offset is 3, so the same 1, 2 count alternates sprites 4 and 5.
    const int n = frame + 3;
    AdvanceSnow(s);
    PacedDelay(s, 5000);
    DrawSprite(s, n);
    nextFrame(frame);
  }

  // The figures are set one at a time, each taking the place of a later entry.
  for (int j = 7; j <= 10; ++j) {
    // For j = 7 and 8 the entry is copied onto itself; j = 9 then moves sprite 7 to entry 9's
    // place, and j = 10 moves sprite 8 to entry 10's.
    const int n = j % 2 == 0 ? 8 : 7;
    column(s, n) = column(s, j);
    row(s, n) = row(s, j);
    DrawSprite(s, n);
    for (int i = 0; i < 10; ++i) {
      AdvanceSnow(s);
      PacedDelay(s, 5000);
    }
  }
  // This has to follow the loop, which still reads the old entry 9 when j = 9.
  column(s, 9) = column(s, 11);
  row(s, 9) = row(s, 11);
  DrawSprite(s, 9);
  for (int i = 0; i < 10; ++i) {
    AdvanceSnow(s);
    PacedDelay(s, 5000);
  }
  FinishSong(s);
}

}  // namespace yulora
