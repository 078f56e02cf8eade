#pragma once

#include "machine/machine_observer.h"

namespace yulora {

// Ctrl+C in the terminal: the handler only raises a flag, and the watch ends the program at
// the machine's next step.
void installInterruptHandler();

class InterruptWatch : public MachineObserver {
 public:
  // Throws ProgramExit (code 130) once the flag is up.
  void sync(Machine& machine) override;
};

}  // namespace yulora
