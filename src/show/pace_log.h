#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine_clock.h"

namespace yulora {

// What one pass of the show looked like in machine time: how long each step took and where a
// song fell silent between two of its plays.
class PaceLog {
 public:
  void stepDone(int step, MachineTicks start, MachineTicks end);
  // A play of a song at `now`, with everything queued before it sounding until `queuedEnd`.
  void songPlayed(MachineTicks now, MachineTicks queuedEnd, bool songEnds);

  void print(std::FILE* out) const;
  int gapCount() const { return static_cast<int>(gaps_.size()); }
  double longestGapSeconds() const;

 private:
  struct Step {
    int step;
    MachineTicks start, end;
  };
  struct Gap {
    int step;
    MachineTicks start, end;
  };
  std::vector<Step> steps_;
  std::vector<Gap> gaps_;
  bool songOpen_ = false;
};

}  // namespace yulora
