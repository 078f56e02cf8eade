#pragma once

#include "show/scene_order.h"
#include "show/show_state.h"

namespace yulora {

// Runs the scene steps in order, pass after pass while ShowLoopFlag is true, or at most
// maxPasses passes when that is above 0.
void ShowLoop(ShowState& s, const std::array<ShowStep, kShowSteps>& steps, int maxPasses = 0);

}  // namespace yulora
