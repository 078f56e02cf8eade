#pragma once

#include <exception>
#include <optional>

#include "app/options.h"
#include "host/backend.h"
#include "host/machine_run.h"
#include "machine/machine.h"

namespace yulora {

// The show on a machine: start-up, then the passes the options ask for.
void playShow(Machine& machine, Backend& backend, const ShowOptions& options);

// The show as the options ask for it, on a machine of `setup` on the backend, every way it
// ends told to `report`; returns the end that decides the exit code (runMachine). The program and
// the recorder run it inside runSession, which adds the files they write; the browser and the page
// builder run it as it is.
std::exception_ptr runShow(const ShowOptions& options, const MachineSetup& setup, Backend& backend,
                           const EndReport& report, std::optional<Machine>& machine);

// The machine the options name: the disks (drive A: the disk unless named) and the time of
// day now. The printer and the user's files are the caller's.
MachineSetup showMachine(const ShowOptions& options);

}  // namespace yulora
