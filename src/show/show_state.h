#pragma once

#include <cstdint>
#include <string>

#include "graphics/picture_state.h"
#include "graphics/snow_state.h"
#include "graphics/sprite_state.h"
#include "greeting/message.h"
#include "machine/machine.h"
#include "printing/print_state.h"
#include "show/music_state.h"
#include "show/scene_state.h"

namespace yulora {

// The values that carry from scene to scene for the whole run, passed to every scene step;
// the machine it runs on comes with them. Lower layers never see it: the scenes hand them
// what they use.
struct ShowState {
  explicit ShowState(Machine& m) : machine(m) {}

  Machine& machine;

  float DelayCorrection = 0.0f;
  float SpeedFactor = 1.0f;
  bool ShowLoopFlag = true;
  Message MessageLines;
  bool alternatePalette = false;  // asked for on the command line

  PictureState picture;
  SpriteState sprites;
  SnowState snow;
  MusicState music;
  PrintState print;
  SceneState scene;
};

}  // namespace yulora
