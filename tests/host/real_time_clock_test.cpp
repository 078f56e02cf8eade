// The machine clock held to the wall: the anchor, the catch-up and the give-up time that the
// window and the page share.
#include "host/real_time/real_time_clock.h"

#include <gtest/gtest.h>

#include "host/real_time/pacing_times.h"

namespace yulora {
namespace {

TEST(RealTimeClock, MapsMachineTimeToTheWallAtTheRunsSpeed) {
  RealTimeClock clock(2.0);
  clock.anchor(100.0, kTicksPerSecond);
  EXPECT_DOUBLE_EQ(clock.wallFor(3 * kTicksPerSecond), 101.0);
  EXPECT_EQ(clock.machineAt(101.0), 3 * kTicksPerSecond);
  EXPECT_EQ(clock.machineAt(clock.wallFor(5 * kTicksPerSecond + 7)), 5 * kTicksPerSecond + 7);
}

// A machine behind the wall catches up at its own speed up to the give-up time; beyond it (a
// suspended process, a page asleep) real time picks up where the machine is.
TEST(RealTimeClock, PicksUpOnlyBeyondTheGiveUpTime) {
  struct Case {
    double behind;  // s of wall time
    bool picksUp;
  };
  for (const Case c : {Case{0.0, false}, Case{kGiveUpSeconds - 0.01, false},
                       Case{kGiveUpSeconds + 0.01, true}, Case{30.0, true}}) {
    SCOPED_TRACE(c.behind);
    RealTimeClock clock(1.0);
    clock.anchor(10.0, 0);
    const MachineTicks machine = kTicksPerSecond;  // due at 11 s
    const double wall = 11.0 + c.behind;
    EXPECT_EQ(clock.pickUpIfBehind(machine, wall), c.picksUp);
    EXPECT_DOUBLE_EQ(clock.wallFor(machine), c.picksUp ? wall : 11.0);
  }
}

TEST(RealTimeClock, PicturesFollowTheSoundWhileMusicPlaysAndAWhileAfter) {
  const MachineTicks end = 10 * kTicksPerSecond;
  const auto after = [](double seconds) {
    return static_cast<MachineTicks>(seconds * kTicksPerSecond);
  };
  EXPECT_TRUE(picturesFollowSound(end, end - 1, 1.0));
  EXPECT_TRUE(picturesFollowSound(end, end + after(kPicturesFollowSoundSeconds - 0.01), 1.0));
  EXPECT_FALSE(picturesFollowSound(end, end + after(kPicturesFollowSoundSeconds + 0.01), 1.0));
  // At twice the speed the while after is as long on the wall: twice the machine time.
  EXPECT_TRUE(picturesFollowSound(end, end + after(2 * kPicturesFollowSoundSeconds - 0.01), 2.0));
}

}  // namespace
}  // namespace yulora
