/*
 * Sets up the machine for a show and plays the show on it. A caller takes a MachineSetup from
 * showMachine, adds or replaces parts such as the printer, and passes it to runShow, which has
 * runMachine call playShow.
 */
#include "app/show_runner.h"

#include <cstdio>
#include <ctime>

#include "core/drive_folder.h"
#include "show/show_loop.h"
#include "show/startup.h"

namespace yulora {

namespace {

int secondOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // Runs from 0 at local midnight to 86399 at 23:59:59.
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

void playShow(Machine& machine, Backend& backend, const ShowOptions& o) {
  machine.keyboard().setScript(parseKeyScript(o.keys));
  ShowState s(machine);
  s.alternatePalette = o.palette == ColourSet::Alternate;
  StartUp(s);
  if (o.message) PlayAsGreetingDisk(s, *o.message);
  // The measurement at start-up is the machine's own business: the user does not wait for it.
  backend.startRealTime(machine);
  PaceLog pace;
  if (o.paceReport) s.scene.pace = &pace;
  ShowLoop(s, showSteps(), o.passes);
  if (o.paceReport) pace.print(stdout);
}

// The machine is kept in the caller's optional, so the caller can still use it after the run, but
// must check first that there is one.
std::exception_ptr runShow(const ShowOptions& o, const MachineSetup& setup, Backend& backend,
                           const EndReport& report, std::optional<Machine>& machine) {
  return runMachine(
      setup, backend, {}, [&](Machine& m, Backend& b) { playShow(m, b, o); }, report, machine);
}

MachineSetup showMachine(const ShowOptions& o) {
  MachineSetup setup;
  setup.disk = driveFolder(o.disk);
  setup.driveA = driveFolder(o.driveA.empty() ? o.disk : o.driveA);
  setup.startSecondOfDay = secondOfDayNow();
  return setup;
}

}  // namespace yulora
