#include "host/machine_run.h"

#include "system/program_stop.h"

namespace yulora {

std::exception_ptr runMachine(const MachineSetup& setup, Backend& backend,
                              std::span<MachineObserver* const> watchers, const SessionBody& body,
                              const EndReport& report, std::optional<Machine>& machine) {
  std::exception_ptr first;
  bool normalEnd = false;
  try {
    machine.emplace(setup, backend);
    for (MachineObserver* watcher : watchers) machine->watch(*watcher);
    body(*machine, backend);
  } catch (const NormalEnd& e) {
    report(e);
    first = std::current_exception();
    normalEnd = true;
  } catch (const std::exception& e) {
    report(e);
    first = std::current_exception();
  }
  if (!machine) return first;
  // A backend that writes (a recording) can fail at the end too; one that plays the last
  // notes out can be stopped there.
  try {
    backend.finish(*machine);
  } catch (const std::exception& e) {
    report(e);
    if (!first || normalEnd) first = std::current_exception();
  }
  return first;
}

}  // namespace yulora
