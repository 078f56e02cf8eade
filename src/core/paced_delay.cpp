#include "core/paced_delay.h"

#include <cmath>

namespace yulora {

std::vector<std::int16_t> delayChunks(std::int16_t d, float delayCorrection) {
  const float df = static_cast<float>(d);
  float x = std::floor(df - df * delayCorrection);
  int n = 1;
  while (x - 30000.0f > 0.0f && n < 10) {
    ++n;
    x -= 30000.0f;
  }
  std::vector<std::int16_t> chunks{static_cast<std::int16_t>(x)};
  chunks.insert(chunks.end(), n - 1, std::int16_t{30000});
  return chunks;
}

void PacedDelay(ShowState& s) {
  long passes = 0;
  for (const std::int16_t chunk : delayChunks(s.DelayUnits, s.DelayCorrection))
    if (chunk >= 1) passes += chunk;
  if (passes > 0) s.machine.advance(passes * s.machine.costs().delayPass);
}

}  // namespace yulora
