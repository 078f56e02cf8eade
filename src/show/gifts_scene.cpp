/*
 * Stages and plays the gifts scene. GiftsSetUp loads the first picture, its sprite places and the
 * song; GiftsAnimation relies on that for its opening slots and zoom, then swaps in a second
 * picture for a loop of small repeating movements and finishes the song.
 */
#include "core/paced_delay.h"
#include "graphics/effects.h"
#include "graphics/sprites.h"
#include "show/scene_script.h"
#include "show/scenes.h"
#include "show/songs.h"

namespace yulora {

namespace {

constexpr CoordinatePair kTreePairs[] = {{12, 12}};
constexpr CoordinatePair kGiftPairs[] = {{52, 12},   {52, 12},   {80, 129},  {80, 129},
                                         {124, 118}, {164, 114}, {168, 114}, {52, 117},
                                         {52, 117},  {228, 89},  {228, 89}};

}  // namespace

void StageGifts(ShowState& s) {
  LoadPicture(s, "X04C.HSL", true);
  FillSpriteTable(s, kTreePairs);
}

void GiftsSetUp(ShowState& s) {
  StageGifts(s);
  StoreSong(s, Song::Gifts);
}

void GiftsAnimation(ShowState& s) {
  PlaySlots(s, {1, 2, 3});
  PlaySlots(s, {4});
  EmptySlots(s, 1, 2);
  {
    PaceMark mark(s, "zoom");
    ZoomReveal(s, 1, 40, 100, 100, false);
  }
  PlaySlots(s, {5});
  PlaySlots(s, {6});
  PlaySlots(s, {7, 8});
  LoadPicture(s, "X05N.HSL", false);
  FillSpriteTable(s, kGiftPairs);

  // Three cycles at their own rhythms; each draw shortens the frame's wait.
  int c1 = 1, c2 = 1, c3 = 1;
  for (int l = 1; l <= 11; ++l) {
    for (int j = 1; j <= 20; ++j) {
      int k = 2000;
      if (j % 5 == 0) {
        // The eighth turn draws nothing, leaving a rest after sprites 3 to 9.
        if (c2 == 8) {
          c2 = 1;
        } else {
          DrawSprite(s, c2 + 2);
          ++c2;
          k -= 150;
        }
      }
      if (j % 10 == 0) {
        DrawSprite(s, c3);
        // Alternates 1 and 2.
        c3 = 3 - c3;
        k -= 600;
      }
      if (j % 4 == 0) {
        // Flips before drawing, so sprite 11 comes first, then 10.
        c1 = c1 == 1 ? 2 : 1;
        DrawSprite(s, c1 + 9);
        k -= 150;
        PacedDelay(s, static_cast<std::int16_t>(k));
      }
      PacedDelay(s, static_cast<std::int16_t>(k));
    }
  }
  FinishSong(s);
}

}  // namespace yulora
