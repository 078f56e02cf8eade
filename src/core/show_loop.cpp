/*
 * Dumps the screen after each step and tests ShowLoopFlag only after a pass, so the first pass
 * runs regardless.
 */
#include "core/show_loop.h"

#include <cstdio>

namespace yulora {

void RunShow(ShowState& s, const std::array<ShowStep, kShowSteps>& steps) {
  do {
    for (int i = 0; i < kShowSteps; ++i) {
      steps[i](s);
      char label[16];
      std::snprintf(label, sizeof label, "step%02d", i + 1);
      s.machine.dumpScreen(label);
    }
  } while (s.ShowLoopFlag == kTrue);
}

}  // namespace yulora
