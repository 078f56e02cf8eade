/*
 * Turns a delay into passes spent on the machine clock, corrected and split by delayChunks and
 * summed by PacedDelay.
 */
#include "core/paced_delay.h"

#include <cmath>

namespace yulora {

std::vector<std::int16_t> delayChunks(std::int16_t d, float delayCorrection) {
  const float df = static_cast<float>(d);
  float x = std::floor(df - df * delayCorrection);
  int n = 1;
  // With d 32000 and correction 0, x ends at 2000 and n at 2, giving {2000, 30000}; exactly 30000
  // stays one chunk.
  while (x - 30000.0f > 0.0f && n < 10) {
    ++n;
    x -= 30000.0f;
  }
  std::vector<std::int16_t> chunks{static_cast<std::int16_t>(x)};
  chunks.insert(chunks.end(), n - 1, std::int16_t{30000});
  return chunks;
}

void PacedDelay(Machine& machine, std::int16_t units, float delayCorrection) {
  long passes = 0;
  // A zero or negative remainder adds no passes.
  for (const std::int16_t chunk : delayChunks(units, delayCorrection))
    if (chunk >= 1) passes += chunk;
  if (passes > 0) machine.spend(&CostTable::delayPass, passes);
}

}  // namespace yulora
