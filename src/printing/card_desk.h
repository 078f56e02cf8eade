#pragma once

#include <functional>
#include <string>

#include "graphics/picture_state.h"
#include "graphics/sprite_state.h"
#include "machine/machine.h"
#include "printing/print_state.h"

namespace yulora {

// What the card screens borrow from the show: a scene's picture staged as the scene stages
// it (picture loaded, sprite table filled, background drawn), and a line of the finale's big
// letters (the letters picture loaded) centred with its letter tops at a pixel row.
struct ShowArt {
  std::function<void()> stageMouseSoldier;
  std::function<void()> stageGifts;
  std::function<void(const std::string& text, int row)> drawLetters;
};

// What the card screens work with.
struct CardDesk {
  Machine& machine;
  PictureState& picture;  // loaded and drawn from; inverting the screen overwrites it
  PlaceTable& places;     // where the sprites of the picture stand
  PrintState& print;      // the choices made in the menus
  float delayCorrection;  // paces the waits after a printer error
  ShowArt art;
  int messageLineLength;  // the holiday message's: the card's own lines are as long
};

}  // namespace yulora
