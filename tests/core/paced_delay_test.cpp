/*
 * Checks how a delay in units becomes wait passes, scaled by a correction taken from two clock
 * readings and split into 16-bit chunks, and how much machine time the passes take.
 */
#include "core/paced_delay.h"

#include <gtest/gtest.h>

#include "show/calibration.h"
#include "show/scene_script.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// A chunk below 1 waits for nothing, so a zero or negative scale totals 0.
long totalPasses(std::int16_t d, float correction) {
  long n = 0;
  for (auto c : delayChunks(d, correction))
    if (c >= 1) n += c;
  return n;
}

TEST(PacedDelay, PassesForFourThousandUnitsFollowTheMeasuredSeconds) {
  struct Case {
    int seconds;
    long passes;
  };
  // The scale is 1 minus the correction: 5 seconds give 4000 x 9/7 = 5142.86, cut to 5142, and 8
  // give 4000 x 6/7. No elapsed second gives 2.5.
  for (const Case c : {Case{7, 4000}, Case{5, 5142}, Case{0, 10000}, Case{8, 3428}}) {
    char after[9];
    std::snprintf(after, sizeof after, "12:00:%02d", c.seconds);
    const float corr = delayCorrectionFromReadings("12:00:00", after);
    EXPECT_EQ(totalPasses(4000, corr), c.passes) << "E = " << c.seconds;
  }
}

// At correction -1.5, 32767 units become 81917 passes: 21917 first, then 30000 twice.
TEST(PacedDelay, ChunksSplitAtThirtyThousandRemainderFirst) {
  EXPECT_EQ(delayChunks(30000, 0.0f), (std::vector<std::int16_t>{30000}));
  // 30001 units at scale 1: one pass over, so the remainder 1 comes first.
  const float slowDown = -1.0f / 30000.0f;  // makes 30000 units into 30001 passes
  EXPECT_EQ(delayChunks(30000, slowDown), (std::vector<std::int16_t>{1, 30000}));
  // The largest delay at the largest scale still fits in three chunks.
  EXPECT_EQ(delayChunks(32767, -1.5f).size(), 3u);
}

TEST(PacedDelay, ZeroNegativeAndEmptyScalesWaitNothing) {
  EXPECT_EQ(totalPasses(0, 0.0f), 0);
  EXPECT_EQ(totalPasses(-5, 0.0f), 0);
  EXPECT_EQ(totalPasses(4000, 1.0f), 0);         // E = 14
  EXPECT_EQ(totalPasses(4000, 8.0f / 7.0f), 0);  // E = 15: negative scale
}

TEST(PacedDelay, ThirtyFourThousandUnitsAreOneSecondOfMachineTime) {
  testing::TestMachine t;
  const MachineTicks before = t.machine->now();
  PacedDelay(*t.state, 30000);
  PacedDelay(*t.state, 4000);
  EXPECT_EQ(t.machine->now() - before, kTicksPerSecond);
  PacedDelay(*t.state, -1);
  EXPECT_EQ(t.machine->now() - before, kTicksPerSecond);
}

}  // namespace
}  // namespace yulora
