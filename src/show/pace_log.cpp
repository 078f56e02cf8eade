/*
 * Collects timing events while the show runs and prints them grouped by step. Gaps, stretches and
 * margins are filed under the step still running, whose number is derived from the last finished
 * step. A step must therefore be reported done after its own events, and steps in order.
 */
#include "show/pace_log.h"

#include <algorithm>

namespace yulora {

// With step 3 as the last one finished, new events belong to step 4.
int PaceLog::currentStep() const {
  return steps_.empty() ? 1 : steps_.back().step + 1;
}

void PaceLog::stepDone(int step, MachineTicks start, MachineTicks end) {
  steps_.push_back({step, start, end});
}

// The first play of a song has nothing to be measured against and just opens it. Later, with
// queued notes ending at tick 500 and a play at 620, the margin is -120 and the gap runs from 500
// to 620.
void PaceLog::songPlayed(MachineTicks now, MachineTicks queuedEnd, const std::string& play) {
  if (songOpen_) {
    const MachineTicks margin = queuedEnd - now;
    // A gap inside a song: the notes queued so far ran out before this play came.
    if (margin < 0) gaps_.push_back({currentStep(), queuedEnd, now});
    // On a tie the earlier play is kept.
    if (!tightest_.has || margin < tightest_.margin)
      tightest_ = {true, margin, currentStep(), play};
  }
  songOpen_ = true;
}

void PaceLog::songFinished() {
  songOpen_ = false;
}

// The pointer is stored, not the text, so the name must live as long as the log.
void PaceLog::stretchDone(const char* what, MachineTicks start, MachineTicks end) {
  stretches_.push_back({currentStep(), what, start, end});
}

double PaceLog::longestGapSeconds() const {
  MachineTicks longest = 0;
  for (const Gap& g : gaps_) longest = std::max(longest, g.end - g.start);
  return toSeconds(longest);
}

void PaceLog::print(std::FILE* out) const {
  for (const Step& s : steps_) {
    std::fprintf(out, "step %2d  %8.3f s  (at %8.3f s)\n", s.step, toSeconds(s.end - s.start),
                 toSeconds(s.start));
    for (const Stretch& t : stretches_)
      if (t.step == s.step)
        std::fprintf(out, "         %-14s %.3f s\n", t.what, toSeconds(t.end - t.start));
    for (const Gap& g : gaps_)
      if (g.step == s.step)
        std::fprintf(out, "         silent gap %.3f s at %.3f s\n", toSeconds(g.end - g.start),
                     toSeconds(g.start));
  }
  if (hasMargin())
    std::fprintf(out, "tightest margin: %.3f s (step %d, play %s)\n", tightestMarginSeconds(),
                 tightest_.step, tightest_.play.c_str());
  // These totals cover the whole log, including gaps of a step not yet reported done.
  std::fprintf(out, "silent gaps: %d, longest: %.3f s\n", gapCount(), longestGapSeconds());
}

}  // namespace yulora
