/*
 * Plays whole passes of the steps: ShowLoopFlag is tested only after the last step, so at least
 * one pass runs unless a step throws.
 */
#include "show/show_loop.h"

#include <cstdio>

namespace yulora {

void ShowLoop(ShowState& s, const std::array<ShowStep, kShowSteps>& steps, int maxPasses) {
  // Counted only when maxPasses is above 0.
  int passes = 0;
  do {
    for (int i = 0; i < kShowSteps; ++i) {
      const MachineTicks start = s.machine.now();
      steps[i](s);
      if (s.scene.pace) s.scene.pace->stepDone(i + 1, start, s.machine.now());
      char label[16];
      std::snprintf(label, sizeof label, "step%02d", i + 1);
      s.machine.markScreen(label);
    }
  } while (s.ShowLoopFlag && (maxPasses <= 0 || ++passes < maxPasses));
}

}  // namespace yulora
