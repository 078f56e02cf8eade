#pragma once

#include "machine/machine_observer.h"

namespace yulora {

// What runs the machine on a real computer: a window with a sound card, a headless run, and
// any other way of presenting the show. The machine calls the observer half (the clock moved,
// no key came); the session calls the rest. The show never sees which backend runs it.
//
// A backend must keep one promise: for the same keys, the machine goes through the same
// screens and the same sound schedule as headless. It may only watch the machine, type keys
// into its keyboard and decide how fast the wall clock follows the machine clock.
class Backend : public MachineObserver {
 public:
  // sync(machine): the machine clock has moved; keep up with it (present the screen, feed the
  // sound, read the keyboard and, for a real-time backend, let the wall clock catch up).
  // noKey(machine, where): the key script is used up and the program waits for a key. A
  // real-time backend lets the user type; one that cannot ends the program.

  // Start-up is over: a real-time backend starts the wall clock here, so that the user does
  // not wait for the machine's own measurements.
  virtual void startRealTime(Machine& machine) { (void)machine; }
  // The program ends: flush what is still to be seen and heard.
  virtual void finish(Machine& machine) { (void)machine; }
};

}  // namespace yulora
