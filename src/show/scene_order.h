#pragma once

#include <array>

#include "show/show_state.h"

namespace yulora {

using ShowStep = void (*)(ShowState&);
inline constexpr int kShowSteps = 14;

// The fourteen scene steps of one pass of the show, in their fixed order.
const std::array<ShowStep, kShowSteps>& showSteps();

}  // namespace yulora
