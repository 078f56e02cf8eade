#include "host/machine_run.h"

#include <exception>

namespace yulora {

int runMachine(const MachineSetup& setup, Backend& backend,
               std::span<MachineObserver* const> watchers, const SessionBody& body,
               const ExitReport& report, std::optional<Machine>& machine) {
  int code = kExitDone;
  try {
    machine.emplace(setup, backend);
    for (MachineObserver* watcher : watchers) machine->watch(*watcher);
    body(*machine, backend);
  } catch (const ProgramExit& e) {
    code = report(e);
  } catch (const std::exception& e) {
    code = report(ProgramExit{kExitError, e.what()});
  }
  if (!machine) return code;
  // A backend that writes (a recording) can fail at the end too; one that plays the last
  // notes out can be stopped there.
  int failed = kExitDone;
  try {
    backend.finish(*machine);
  } catch (const ProgramExit& e) {
    failed = report(e);
  } catch (const std::exception& e) {
    failed = report(ProgramExit{kExitError, e.what()});
  }
  if (code == kExitDone) code = failed;
  return code;
}

}  // namespace yulora
