#pragma once

#include <string>

#include "show/show_state.h"

namespace yulora {

// The machine is measured against its own clock, so every host measures the reference machine:
// the counting loop takes 7 s (DelayCorrection 0, delays unscaled) and the busy loop 235
// hundredths (SpeedFactor 1). A delay unit is then one loop pass, 1/34000 s of machine time.
inline constexpr int kCountingLoopPasses = 15'000;
// Rounded up: a loop a few ticks short of 7 s would read as 6 s and stretch every delay.
inline constexpr MachineTicks kCountingLoopPass =
    (7 * kTicksPerSecond + kCountingLoopPasses - 1) / kCountingLoopPasses;
static_assert(kCountingLoopPass * kCountingLoopPasses >= 7 * kTicksPerSecond);
inline constexpr MachineTicks kBusyLoopTime = 235 * kTicksPerHundredth;

// DelayCorrection from the two "HH:MM:SS" readings around the counting loop.
float delayCorrectionFromReadings(const std::string& before, const std::string& after);
// Elapsed hundredths H from the busy loop's readings (minutes, seconds, hundredths each).
int elapsedHundredths(int m1, int s1, int h1, int m2, int s2, int h2);
// 235 / H; a loop that ends within one clock step counts as a very fast machine.
float speedFactorFromHundredths(int h);

void MeasureDelayCorrection(ShowState& s);
void MeasureSpeedFactor(ShowState& s);

}  // namespace yulora
