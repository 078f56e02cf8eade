#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine_clock.h"

namespace yulora {

// What one pass of the show looked like in machine time: how long each step took and where a
// song fell silent between two of its plays.
class PaceLog {
 public:
  void stepDone(int step, MachineTicks start, MachineTicks end);
  // A play of a song at `now`, with everything queued before it sounding until `queuedEnd`.
  void songPlayed(MachineTicks now, MachineTicks queuedEnd, bool songEnds);
  // A named stretch of a step, such as an effect or a sweep.
  void stretchDone(const char* what, MachineTicks start, MachineTicks end);

  void print(std::FILE* out) const;
  int gapCount() const { return static_cast<int>(gaps_.size()); }
  double longestGapSeconds() const;

 private:
  struct Step {
    int step;
    MachineTicks start, end;
  };
  using Gap = Step;
  struct Stretch {
    int step;
    const char* what;
    MachineTicks start, end;
  };
  std::vector<Step> steps_;
  std::vector<Stretch> stretches_;
  std::vector<Gap> gaps_;
  bool songOpen_ = false;
};

}  // namespace yulora
