#pragma once

#include "core/show_state.h"

namespace yulora {

void InitSnow(SnowState& snow, int count);
void SetSnowArea(SnowState& snow, int left, int top, int right, int bottom);
void AdvanceSnow(ShowState& s, int passes);

}  // namespace yulora
