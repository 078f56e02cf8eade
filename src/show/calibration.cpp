/*
 * Runs two fixed loops between pairs of clock readings and turns the elapsed times into the
 * DelayCorrection and SpeedFactor kept in ShowState.
 */
#include "show/calibration.h"

#include <limits>

namespace yulora {

float delayCorrectionFromReadings(const std::string& before, const std::string& after) {
  const int m1 = std::stoi(before.substr(3, 2)), s1 = std::stoi(before.substr(6, 2));
  const int m2 = std::stoi(after.substr(3, 2)), s2 = std::stoi(after.substr(6, 2));
  // The hours are ignored: 12:59:58 to 13:00:05 gives -3593 here, and adding 3600 makes it 7.
  int e = 60 * (m2 - m1) + (s2 - s1);
  if (e < 0) e += 3600;  // the minutes passed the full hour
  const std::int16_t d = static_cast<std::int16_t>(e - 7);
  float correction = static_cast<float>(d) / 7.0f;
  // A reading more than 2 s short weighs half as much again: 4 s gives -3/7 * 1.5, about -0.64.
  if (d < -2) correction *= 1.5f;
  return correction;
}

int elapsedHundredths(int m1, int s1, int h1, int m2, int s2, int h2) {
  // Allows for one change of minute: 1:59.50 to 2:01.85 gives (61 - 59) * 100 - 50 + 85 = 235.
  if (m1 != m2) s2 += 60;
  return static_cast<std::int16_t>((s2 - s1) * 100 - h1 + h2);
}

float speedFactorFromHundredths(int h) {
  if (h <= 0) return std::numeric_limits<float>::max();
  return 235.0f / static_cast<float>(h);
}

void MeasureDelayCorrection(ShowState& s) {
  Machine& m = s.machine;
  const std::string before = m.timeOfDayText();
  m.runLoop(kCountingLoopPasses * kCountingLoopPass);
  const std::string after = m.timeOfDayText();
  s.DelayCorrection = delayCorrectionFromReadings(before, after);
}

void MeasureSpeedFactor(ShowState& s) {
  Machine& m = s.machine;
  const auto a = m.timeOfDayHundredths();
  m.runLoop(kBusyLoopTime);
  const auto b = m.timeOfDayHundredths();
  s.SpeedFactor = speedFactorFromHundredths(
      elapsedHundredths(a.minutes, a.seconds, a.hundredths, b.minutes, b.seconds, b.hundredths));
}

}  // namespace yulora
