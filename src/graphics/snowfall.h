#pragma once

#include "graphics/snow_state.h"
#include "machine/machine.h"

namespace yulora {

// Creates count flakes (at most 400) from the flake generator.
void InitSnow(SnowState& snow, int count);
// The area, in pixels with all edges inclusive, where flakes show from the next pass on.
void SetSnowArea(SnowState& snow, int left, int top, int right, int bottom);
// Moves every flake `passes` times, erasing and drawing it in the screen memory.
void AdvanceSnow(Machine& machine, SnowState& snow, int passes);

}  // namespace yulora
