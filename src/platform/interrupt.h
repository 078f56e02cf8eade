#pragma once

namespace yulora {

// Ctrl+C in the terminal: the handler only raises a flag, the machine ends the program at its
// next step.
void installInterruptHandler();
bool interruptRequested();
void requestInterrupt();

}  // namespace yulora
