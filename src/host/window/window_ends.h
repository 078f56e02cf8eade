#pragma once

#include "system/program_stop.h"

namespace yulora {

// The user closed the window.
class WindowClosed : public NormalEnd {};

// No display to open the window on; the message gives the hints for a run without one.
struct NoDisplay : ProgramStop {
  using ProgramStop::ProgramStop;
};

// No sound device for a run without a window (nor SDL to reach one).
struct NoSoundDevice : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
