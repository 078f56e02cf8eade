#pragma once

#include "machine/machine_clock.h"

namespace yulora {

// What the program's own work costs on the reference machine, in machine time. This is the
// one place that sets the pace of drawing; paced delays and sound waits cost what they say.
// Tuned once for the whole show: a 100-step zoom takes about 3 s, the staircase wipe about
// 7 s, a closing frame about 2 s and the right-to-left sweep under 4 s, the copies, fills and
// snow passes at the speed of the old machine's screen memory (`yulora --pace-report`).
//   delay pass   one pass of the paced-delay loop (fixed: 34000 passes are one second)
//   key poll     one look at the keyboard; 50 empty polls make one blink of the cursor
//   copy call    setting up one block copy onto the screen
//   copy byte    each byte a block copy moves
//   snow flake   moving one flake in one snow pass
//   box pixel    each pixel a filled box or line sets
//   text cell    printing one character cell
//   effect step  the single-precision edge arithmetic of one step of a zoom or closing frame
//   wipe strip   looking at one strip in one pass of the staircase wipe
struct CostTable {
  MachineTicks delayPass = kTicksPerDelayUnit;
  MachineTicks keyPoll = kTicksPerSecond / 200;
  MachineTicks copyCall = kTicksPerSecond / 20'000;
  MachineTicks copyByte = kTicksPerSecond / 200'000;
  MachineTicks snowFlake = kTicksPerSecond / 25'000;
  MachineTicks boxPixel = kTicksPerSecond / 66'000;
  MachineTicks textCell = kTicksPerSecond / 20'000;
  MachineTicks effectStep = kTicksPerSecond / 34;
  MachineTicks wipeStrip = kTicksPerSecond / 450;
};

inline constexpr CostTable kReferenceCosts{};
// Nothing costs machine time: only the tone queue moves the clock, as when a scene is run for
// its song alone.
inline constexpr CostTable kFreeCosts{0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace yulora
