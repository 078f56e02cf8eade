#pragma once

#include "core/show_state.h"
#include "show/scene_order.h"

namespace yulora {

// Runs the scene steps in order, pass after pass while ShowLoopFlag is true.
void RunShow(ShowState& s, const std::array<ShowStep, kShowSteps>& steps);

}  // namespace yulora
