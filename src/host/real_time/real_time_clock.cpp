/*
 * Maps wall seconds to machine ticks and back, in a straight line from the latest anchor.
 */
#include "host/real_time/real_time_clock.h"

#include "host/real_time/pacing_times.h"

namespace yulora {

double RealTimeClock::wallFor(MachineTicks t) const {
  return anchorWall_ + wallSeconds(t - anchorMachine_);
}

MachineTicks RealTimeClock::machineTicks(double wallSeconds) const {
  return static_cast<MachineTicks>(wallSeconds * speed_ * kTicksPerSecond);
}

MachineTicks RealTimeClock::machineAt(double wall) const {
  return anchorMachine_ + machineTicks(wall - anchorWall_);
}

bool RealTimeClock::pickUpIfBehind(MachineTicks machine, double wall) {
  // The limit is in wall seconds: at speed 2, machine time 2 s past the anchor is due at 1 s,
  // given up after 2 s.
  if (wall - wallFor(machine) <= kGiveUpSeconds) return false;
  anchor(wall, machine);
  return true;
}

bool picturesFollowSound(MachineTicks soundEnd, MachineTicks now, double speed) {
  // Scaled by speed to last the same wall time: 4 machine seconds at speed 2.
  const auto lately = static_cast<MachineTicks>(kPicturesFollowSoundSeconds * speed *
                                                static_cast<double>(kTicksPerSecond));
  return soundEnd + lately >= now;
}

}  // namespace yulora
