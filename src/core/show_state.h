#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/field_state.h"
#include "graphics/picture_state.h"
#include "graphics/snow_state.h"
#include "graphics/sprite_state.h"
#include "machine/machine.h"
#include "printing/print_state.h"
#include "show/music_state.h"
#include "show/scene_state.h"

namespace yulora {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// The values the whole program shares, for the whole run, passed to every routine that uses
// them; the machine it runs on comes with them.
struct ShowState {
  explicit ShowState(Machine& m) : machine(m) {}

  Machine& machine;

  float DelayCorrection = 0.0f;
  float SpeedFactor = 1.0f;
  std::int16_t DelayUnits = 0;
  std::int16_t ShowLoopFlag = kTrue;
  std::array<std::string, 4> MessageLines;  // index 1 to 3
  std::string BulletPrefix = std::string("\x04") + "  ";
  std::int16_t PrintPreview = kFalse;
  std::string FinishingMusic = "MFP8";
  bool alternatePalette = false;  // asked for on the command line

  PictureState picture;
  SpriteState sprites;
  SnowState snow;
  MusicState music;
  FieldState field;
  PrintState print;
  SceneState scene;
};

}  // namespace yulora
