#pragma once

#include <cstdint>
#include <vector>

#include "core/show_state.h"

namespace yulora {

// The loop counts of one delay of d units: at most 30000 each, the remainder first.
std::vector<std::int16_t> delayChunks(std::int16_t d, float delayCorrection);

// Waits DelayUnits, scaled by DelayCorrection, on the machine clock.
void PacedDelay(ShowState& s);

// Sets DelayUnits and waits: the scripts' "wait d".
inline void wait(ShowState& s, std::int16_t d) {
  s.DelayUnits = d;
  PacedDelay(s);
}

}  // namespace yulora
