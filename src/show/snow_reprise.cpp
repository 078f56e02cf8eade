/*
 * Brings back the snow scene's picture and song with the snow area moved out of reach. The set-up
 * must run first, because it fills the song slots that the animation goes on to play. The
 * animation keeps its place in AnimFrame, which belongs to the shared state and so outlives the
 * scene.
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

// Switches the snow off: no flake column reaches this far.
constexpr int kNoSnowLeft = 1000;

}  // namespace

void StageSnowReprise(ShowState& s) {
  SetSnowArea(s.snow, kNoSnowLeft, 0, 0, 0);
  LoadPicture(s, "X03C.HSL", true);
  FillSpriteTable(s, snowScenePairs().first(7));
}

void SnowRepriseSetUp(ShowState& s) {
  StageSnowReprise(s);
  StoreSong(s, Song::Snow);
  PlaySlots(s, {1, 2});
  PlaySlots(s, {3});
}

void SnowRepriseAnimation(ShowState& s) {
  std::int16_t& frame = s.sprites.AnimFrame;
  PlaySlots(s, {4, 5});
  PlaySlots(s, {6, 7});
  PlaySlots(s, {8, 9});
  frame = 1;
  PlaySlots(s, {1});
  PlaySlots(s, {2});
  {
    PaceMark mark(s, "zoom with snow");
    ZoomReveal(s, 4, 40, 126, 70, true);
  }
  for (int j = 1; j <= 40; ++j) {
    // Starting from 1, frame runs 1, 2, 1, 2, so sprites 4 and 5 alternate.
    const int n = frame + 3;
    AdvanceSnow(s);
    PacedDelay(s, 5000);
    DrawSprite(s, n);
    if (++frame == 3) frame = 1;
  }
  PlaySlots(s, {3});
  {
    PaceMark mark(s, "zoom with snow");
    ZoomReveal(s, 1, 56, 100, 70, true);
  }
  frame = 1;
  s.sprites.AnimSprite = 6;
  for (int j = 1; j <= 200; ++j) {
    if (j % 10 == 0) {
      // At j = 5 only sprite 2 is drawn; at j = 10 sprite 6 comes first, then sprite 3, and frame
      // returns to 1. The reset follows the draw, or sprite 3 would never show.
      DrawSprite(s, s.sprites.AnimSprite);
      AdvanceSnow(s);
      ++frame;
      DrawSprite(s, frame);
      if (frame == 3) frame = 1;
    } else if (j % 5 == 0) {
      AdvanceSnow(s);
      ++frame;
      DrawSprite(s, frame);
      if (frame == 3) frame = 1;
    }
    PacedDelay(s, 1300);
  }
  {
    PaceMark mark(s, "closing frame");
    ClosingFrame(s, 128, 18, 273, 73, 0, 35, 2);
  }
  SetSnowArea(s.snow, kNoSnowLeft, 18, 273, 73);
  AdvanceSnow(s);
  DrawSprite(s, 6);
  // No "MFP8": the song runs on into the finale.
}

}  // namespace yulora
