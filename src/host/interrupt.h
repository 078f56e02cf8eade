#pragma once

#include "machine/machine_observer.h"

namespace yulora {

// Ctrl+C, a termination request or a hang-up. The handler only raises a flag; blocked reads
// and writes are not resumed, so the program comes back from them, and every wait looks at
// the flag, so it ends within moments with the sound and the window closed as usual and its
// temporary files removed. A second request removes them and ends it at once.
void installInterruptHandler();

// Whether a request came.
bool interruptRequested();

// The flag itself, for a library that looks at a flag of its own between the steps of a wait
// (non-zero once a request came).
int* interruptFlag();

// The signal of the request; 0 when none came.
int interruptSignal();

// Throws Interrupted, with the request's signal, once a request came.
void throwIfInterrupted();

class InterruptWatch : public MachineObserver {
 public:
  void sync(Machine&) override { throwIfInterrupted(); }
};

}  // namespace yulora
