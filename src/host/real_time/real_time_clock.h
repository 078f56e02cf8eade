#pragma once

#include "machine/machine_clock.h"

namespace yulora {

// The machine clock held to a wall clock (any steady clock, in seconds) from an anchor, at the
// run's speed (machine seconds a second). It is handed the wall's time and never reads one.
class RealTimeClock {
 public:
  explicit RealTimeClock(double speed = 1.0) : speed_(speed) {}

  // Machine time `machine` is now, at `wall`.
  void anchor(double wall, MachineTicks machine) {
    anchorWall_ = wall;
    anchorMachine_ = machine;
  }
  double wallFor(MachineTicks t) const;
  MachineTicks machineAt(double wall) const;
  // Wall seconds for a stretch of machine time, and back.
  double wallSeconds(MachineTicks t) const { return toSeconds(t) / speed_; }
  MachineTicks machineTicks(double wallSeconds) const;
  // The machine is at `machine` with the wall at `wall`: behind by more than the give-up time,
  // real time picks up from here (true); short of it, the machine catches up.
  bool pickUpIfBehind(MachineTicks machine, double wall);

  double anchorWall() const { return anchorWall_; }
  MachineTicks anchorMachine() const { return anchorMachine_; }
  double speed() const { return speed_; }

 private:
  double speed_;
  double anchorWall_ = 0;
  MachineTicks anchorMachine_ = 0;
};

// Whether the pictures wait for the sound at machine time `now`, the tone queue holding sound
// up to `soundEnd`: only while the music plays or has just played. A screen where the user
// types answers at once, and the step between the two falls where nothing sounds.
bool picturesFollowSound(MachineTicks soundEnd, MachineTicks now, double speed);

}  // namespace yulora
