#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <span>

#include "host/backend.h"
#include "machine/machine.h"

namespace yulora {

// The work done on the machine: the show, a song.
using SessionBody = std::function<void(Machine& machine, Backend& backend)>;

// Hears of each way a run ended, to say it (on standard error, or to the page).
using EndReport = std::function<void(const std::exception& end)>;

// The machine's one life on a backend: built from the setup, watched by the observers in
// their order, the work run, the backend finished. Every way it ends (a stop, an error, a
// backend that fails at its finish) goes to `report`; the first of them is returned, for the
// program to make its exit code: none when the work and the finish went through, and a failure
// at the finish rather than a NormalEnd before it.
// `machine` keeps the machine for what comes after (the WAV file's end, the page's last
// picture); it stays empty when the machine could not be built.
std::exception_ptr runMachine(const MachineSetup& setup, Backend& backend,
                              std::span<MachineObserver* const> watchers, const SessionBody& body,
                              const EndReport& report, std::optional<Machine>& machine);

}  // namespace yulora
