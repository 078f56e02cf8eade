#include <ctime>

#include "app/backend_choice.h"
#include "app/options.h"
#include "app/saved_message_note.h"
#include "app/show_disk.h"
#include "core/show_loop.h"
#include "core/startup.h"
#include "greeting/message_text.h"
#include "host/printer_sinks.h"
#include "host/session.h"
#include "machine/program_exit.h"

namespace yulora {

std::filesystem::path defaultDisk() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("disk") : exe.parent_path() / "disk";
}

namespace {

int secondOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

SessionSetup showSession(ShowOptions& o) {
  if (o.disk.empty()) o.disk = defaultDisk();
  if (o.driveA.empty()) o.driveA = o.disk;
  SessionSetup setup;
  setup.backend =
      chooseBackend(o.headless, WindowSetup{o.scale, o.fullscreen, o.mute, o.volume, o.speed});
  setup.machine.disk = o.disk;
  setup.machine.driveA = o.driveA;
  setup.machine.printer = makePrinterSink(o.printer, o.printerRaw);
  setup.machine.startSecondOfDay = secondOfDayNow();
  setup.dumpScreens = o.dumpScreens;
  setup.soundLog = o.soundLog;
  setup.wav = o.wav;
  setup.wavVolume = o.volume;
  return setup;
}

void playShow(Machine& machine, Backend& backend, const ShowOptions& o) {
  machine.keyboard().setScript(parseKeyScript(o.keys));
  ShowState s(machine);
  s.alternatePalette = o.palette == "alternate";
  StartUp(s);
  if (o.message) PlayAsGreetingDisk(s, *o.message);
  // The measurement at start-up is the machine's own business: the user does not wait for it.
  backend.startRealTime(machine);
  PaceLog pace;
  if (o.paceReport) s.scene.pace = &pace;
  RunShow(s, showSteps(), o.passes);
  if (o.paceReport) pace.print(stdout);
}

int runShow(ShowOptions o) {
  if (o.printerRaw && !namesPrintQueue(o.printer))
    return reportExit(ProgramExit{2, "--printer-raw goes with a print queue: --printer lp:QUEUE"});
  if (o.disk.empty()) o.disk = defaultDisk();
  try {
    CheckShowDisk(o.disk);
  } catch (const ProgramExit& e) {
    return reportExit(e);
  }
  if (o.paceReport) {
    o.headless = true;
    o.passes = 1;
    // From the program disk the pass starts at the title menu: take it with an empty message.
    if (o.keys.empty()) o.keys = "1\\r\\r\\r";
  }
  SavedMessageNote savedNote(o.disk);
  return runSession(showSession(o), [&](Machine& machine, Backend& backend) {
    machine.watch(savedNote);
    playShow(machine, backend, o);
  });
}

}  // namespace yulora
