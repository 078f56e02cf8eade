#pragma once

#include <cstdint>
#include <vector>

#include "show/delay_watch.h"
#include "show/pace_log.h"
#include "show/songs.h"

namespace yulora {

// Counters that the scenes keep between their steps, and across passes of the show.
struct SceneState {
  std::int16_t ProcessionFeet = 1;              // N of the procession: sprites 2 and 3 in turn
  std::int16_t LetterSprite = 0;                // the current letter; 0 names none yet
  PaceLog* pace = nullptr;                      // set when a pace report is asked for
  std::vector<SongStep>* songRecord = nullptr;  // set when a scene is read for its song
  DelayWatch* delays = nullptr;                 // set when the paced delays are followed
};

}  // namespace yulora
