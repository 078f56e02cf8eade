#pragma once

#include "app/options.h"
#include "host/session.h"

namespace yulora {

// A show's run on this computer: its options with the disks and the printer they left empty
// filled in, and the session they ask for (the window or headless, the printer, the files
// written along the way).
struct ShowSession {
  ShowOptions options;
  SessionSetup setup;
};
ShowSession showSession(const ShowOptions& options);
// The same for music alone: the sound card without a window, and no machine disk.
SessionSetup soundSession(const ShowOptions& options);
// The show as the command line asks for it; returns the exit code. Throws UsageError or
// DiskError when it cannot begin.
int showCommand(ShowOptions options);

}  // namespace yulora
