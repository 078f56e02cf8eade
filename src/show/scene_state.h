#pragma once

#include <cstdint>

#include "show/pace_log.h"

namespace yulora {

// Counters that the scenes keep between their steps, and across passes of the show.
struct SceneState {
  std::int16_t ProcessionFeet = 1;  // N of the procession: sprites 2 and 3 in turn
  std::int16_t LetterSprite = 0;    // the current letter; 0 names none yet
  PaceLog* pace = nullptr;          // set when a pace report is asked for
};

}  // namespace yulora
