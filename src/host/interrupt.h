#pragma once

#include "machine/machine_observer.h"

namespace yulora {

// Ctrl+C or a termination request. The handler only raises a flag; blocked reads and writes
// are not resumed, so the program comes back from them, and every wait looks at the flag, so
// it ends within moments with the sound and the window closed as usual. A second request
// ends it at once.
void installInterruptHandler();

// Throws ProgramExit (128 + the signal's number) once a request came.
void throwIfInterrupted();

class InterruptWatch : public MachineObserver {
 public:
  void sync(Machine&) override { throwIfInterrupted(); }
};

}  // namespace yulora
