#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace yulora {

// The loop counts of one delay of d units: at most 30000 each, the remainder first.
std::vector<std::int16_t> delayChunks(std::int16_t d, float delayCorrection);

// Waits `units` delay units, scaled by the measured delay correction, on the machine clock.
void PacedDelay(Machine& machine, std::int16_t units, float delayCorrection);

}  // namespace yulora
