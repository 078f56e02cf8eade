#pragma once

#include <functional>
#include <optional>
#include <span>

#include "host/backend.h"
#include "machine/machine.h"
#include "system/program_exit.h"

namespace yulora {

// The work done on the machine: the show, a song.
using SessionBody = std::function<void(Machine& machine, Backend& backend)>;

// Says how a run ended (on standard error, or to the page) and gives its exit code.
using ExitReport = std::function<int(const ProgramExit& e)>;

// The machine's one life on a backend: built from the setup, watched by the observers in
// their order, the work run, the backend finished. Every way it ends (a ProgramExit, an error,
// a backend that fails at its finish) goes to `report`; the first of them gives the exit code.
// `machine` keeps the machine for what comes after (the WAV file's end, the page's last
// picture); it stays empty when the machine could not be built.
int runMachine(const MachineSetup& setup, Backend& backend,
               std::span<MachineObserver* const> watchers, const SessionBody& body,
               const ExitReport& report, std::optional<Machine>& machine);

}  // namespace yulora
