#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "machine/machine_clock.h"

namespace yulora {

// What one pass of the show looked like in machine time: how long each step took, where a
// song fell silent between two of its plays, and how close its plays came to that.
class PaceLog {
 public:
  void stepDone(int step, MachineTicks start, MachineTicks end);
  // A play of a song at `now`, named by its slots ("6+7+8+9"), with everything queued before
  // it sounding until `queuedEnd`.
  void songPlayed(MachineTicks now, MachineTicks queuedEnd, const std::string& play);
  // The song's finishing play: the next play starts a new song.
  void songFinished();
  // A named stretch of a step, such as an effect or a sweep.
  void stretchDone(const char* what, MachineTicks start, MachineTicks end);

  void print(std::FILE* out) const;
  int gapCount() const { return static_cast<int>(gaps_.size()); }
  double longestGapSeconds() const;
  // The smallest time between a play and the end of the notes queued before it; negative
  // when a song fell silent. Plays that start a song do not count.
  bool hasMargin() const { return tightest_.has; }
  double tightestMarginSeconds() const { return toSeconds(tightest_.margin); }

 private:
  int currentStep() const;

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
  struct Margin {
    bool has = false;
    MachineTicks margin = 0;
    int step = 0;
    std::string play;
  };
  std::vector<Step> steps_;
  std::vector<Stretch> stretches_;
  std::vector<Gap> gaps_;
  Margin tightest_;
  bool songOpen_ = false;
};

}  // namespace yulora
