#include "graphics/snowfall.h"

namespace yulora {

void InitSnow(SnowState& snow, int count) {
  snow.FlakeCount = static_cast<std::int16_t>(count);
}

void SetSnowArea(SnowState& snow, int left, int top, int right, int bottom) {
  snow.AreaLeft = static_cast<std::int16_t>(left);
  snow.AreaTop = static_cast<std::int16_t>(top);
  snow.AreaRight = static_cast<std::int16_t>(right);
  snow.AreaBottom = static_cast<std::int16_t>(bottom);
}

void AdvanceSnow(ShowState&, int) {}

}  // namespace yulora
