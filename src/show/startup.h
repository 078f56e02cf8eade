#pragma once

#include "greeting/message.h"
#include "show/show_state.h"

namespace yulora {

// Measures the machine, sets up the screen and the shared values, reads the message and
// decides whether the show repeats.
void StartUp(ShowState& s);
// Steps 6 to 9 of start-up on their own: NAME.DAT and the probe of drive A.
void ReadMessageAndProbe(ShowState& s);
// Makes the run a greeting disk's run holding this message, whatever start-up found: one pass
// with the message and no title menu. Nothing is written to any disk. Call after start-up.
void PlayAsGreetingDisk(ShowState& s, const Message& message);

}  // namespace yulora
