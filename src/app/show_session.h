#pragma once

#include "app/options.h"
#include "host/session.h"

namespace yulora {

// The run on this computer the options ask for: the window or headless, the printer, the
// files written along the way; fills in the disks left empty.
SessionSetup showSession(ShowOptions& options);
// The same for music alone: the sound card without a window, and no machine disk.
SessionSetup soundSession(const ShowOptions& options);
// The show as the command line asks for it; returns the exit code.
int showCommand(ShowOptions options);

}  // namespace yulora
