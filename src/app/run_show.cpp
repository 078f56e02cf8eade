#include <ctime>

#include "app/backend_choice.h"
#include "app/options.h"
#include "host/session.h"
#include "show/show_loop.h"
#include "show/startup.h"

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

int playShow(ShowOptions o) {
  if (o.disk.empty()) o.disk = defaultDisk();
  if (o.driveA.empty()) o.driveA = o.disk;
  if (o.paceReport) {
    o.headless = true;
    // From the program disk the pass starts at the title menu: take it with an empty message.
    if (o.keys.empty()) o.keys = "1\\r\\r\\r";
  }

  SessionSetup setup;
  setup.backend =
      chooseBackend(o.headless, WindowSetup{o.scale, o.fullscreen, o.mute, o.volume, o.speed});
  setup.machine.disk = o.disk;
  setup.machine.driveA = o.driveA;
  setup.machine.printer = o.printer;
  setup.machine.startSecondOfDay = secondOfDayNow();
  setup.dumpScreens = o.dumpScreens;
  setup.soundLog = o.soundLog;
  setup.wav = o.wav;
  setup.wavVolume = o.volume;

  return runSession(setup, [&](Machine& machine, Backend& backend) {
    machine.keyboard().setScript(parseKeyScript(o.keys));
    ShowState s(machine);
    s.alternatePalette = o.palette == "alternate";
    StartUp(s);
    // The measurement at start-up is the machine's own business: the user does not wait for it.
    backend.startRealTime(machine);
    PaceLog pace;
    if (o.paceReport) s.scene.pace = &pace;
    RunShow(s, showSteps(), o.paceReport ? 1 : 0);
    if (o.paceReport) pace.print(stdout);
  });
}

}  // namespace yulora
