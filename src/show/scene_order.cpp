#include "show/scene_order.h"

#include "platform/program_exit.h"

namespace yulora {

namespace {

void emptyStep(ShowState&) {}

// Until the title scene is drawn, the menu only waits for its key: "E" ends the program.
void titleMenuStep(ShowState& s) {
  if (s.ShowLoopFlag != kTrue) return;
  s.machine.flushKeys();
  s.machine.dumpScreen("key");
  for (;;) {
    const Key k = s.machine.waitKey("the title menu");
    if (k == "E" || k == "e") throw ProgramExit{0, {}};
    if (k == "1") return;
  }
}

}  // namespace

const std::array<ShowStep, kShowSteps>& showSteps() {
  static const std::array<ShowStep, kShowSteps> steps{
      titleMenuStep, emptyStep, emptyStep, emptyStep, emptyStep, emptyStep, emptyStep,
      emptyStep, emptyStep, emptyStep, emptyStep, emptyStep, emptyStep, emptyStep};
  return steps;
}

}  // namespace yulora
