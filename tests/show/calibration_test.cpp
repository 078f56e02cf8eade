/*
 * Checks the arithmetic that turns clock readings into a delay correction and a speed factor,
 * first on fixed readings, then by measuring on a simulated machine, which must give the neutral 0
 * and 1.
 */
#include "show/calibration.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace yulora {
namespace {

TEST(Calibration, CorrectionFollowsTheTableOfMeasuredSeconds) {
  struct Case {
    const char* after;
    float correction;
  };
  // Seven seconds is neutral and each second off counts a seventh, but up to four seconds the
  // result is half as large again: 4 s gives -3/7 x 1.5 = -9/14, while 5 s gives plain -2/7.
  const Case cases[] = {{"10:20:30", -1.5f},     {"10:20:31", -9.0f / 7}, {"10:20:34", -9.0f / 14},
                        {"10:20:35", -2.0f / 7}, {"10:20:37", 0.0f},      {"10:20:38", 1.0f / 7},
                        {"10:20:44", 1.0f},      {"10:20:45", 8.0f / 7}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(delayCorrectionFromReadings("10:20:30", c.after), c.correction) << c.after;
}

TEST(Calibration, MeasurementAcrossTheFullHourCountsSevenSeconds) {
  EXPECT_FLOAT_EQ(delayCorrectionFromReadings("12:59:58", "13:00:05"), 0.0f);
}

TEST(Calibration, HundredthsAcrossAMinute) {
  EXPECT_EQ(elapsedHundredths(4, 59, 90, 5, 2, 25), 235);
  EXPECT_FLOAT_EQ(speedFactorFromHundredths(235), 1.0f);
  EXPECT_LT(speedFactorFromHundredths(294), 0.8f);
  EXPECT_GE(speedFactorFromHundredths(293), 0.8f);
  EXPECT_GT(speedFactorFromHundredths(0), 0.8f);
}

TEST(Calibration, EveryHostMeasuresTheReferenceMachine) {
  // The later starts make the measurement run across a full hour or midnight.
  for (int start : {0, 3599, 12 * 3600 + 59 * 60 + 58, 86399}) {
    testing::TestMachine t;
    MachineSetup setup;
    setup.startSecondOfDay = start;
    Machine m(setup, t.backend);
    ShowState s(m);
    MeasureDelayCorrection(s);
    MeasureSpeedFactor(s);
    EXPECT_FLOAT_EQ(s.DelayCorrection, 0.0f) << start;
    EXPECT_FLOAT_EQ(s.SpeedFactor, 1.0f) << start;
  }
}

}  // namespace
}  // namespace yulora
