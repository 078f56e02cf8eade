/*
 * Runs the whole show for one set of options and turns whatever ends it into an exit code. The
 * options first get their defaults, then a backend is chosen, the machine is built on it, and
 * start-up and the scene steps run on a shared ShowState. Errors are printed and become codes,
 * after which the backend is finished and the sound is written if asked for.
 */
#include <cstdio>
#include <memory>
#include <optional>

#include "core/options.h"
#include "core/show_loop.h"
#include "core/startup.h"
#include "platform/dos_error.h"
#include "platform/headless_backend.h"
#include "platform/interrupt.h"
#include "platform/program_exit.h"
#include "platform/sdl_backend.h"
#include "platform/wav_file.h"

namespace yulora {

std::filesystem::path defaultDisk() {
  std::error_code ec;
  // A failed lookup fills ec instead of throwing, and the disk is then sought in the working
  // directory.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path("disk") : exe.parent_path() / "disk";
}

namespace {

// Local time, so 14:30:05 gives 52205.
int secondOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

int report(const ProgramExit& e) {
  if (!e.message.empty()) std::fprintf(stderr, "yulora: %s\n", e.message.c_str());
  return e.code;
}

}  // namespace

int runShow(ShowOptions o) {
  installInterruptHandler();
  if (o.disk.empty()) o.disk = defaultDisk();
  if (o.driveA.empty()) o.driveA = o.disk;
  if (o.paceReport) {
    o.headless = true;
    // From the program disk the pass starts at the title menu: take it with an empty message.
    if (o.keys.empty()) o.keys = "1\\r\\r\\r";
  }

  std::unique_ptr<Backend> backend;
  // Borrowed from backend, which keeps ownership; it stays null in a headless run.
  SdlBackend* window = nullptr;
  try {
    if (o.headless) {
      backend = std::make_unique<HeadlessBackend>();
    } else {
      auto sdl = std::make_unique<SdlBackend>(
          WindowSetup{o.scale, o.fullscreen, o.mute, o.volume, o.speed});
      window = sdl.get();
      backend = std::move(sdl);
    }
  } catch (const ProgramExit& e) {
    return report(e);
  }

  MachineSetup setup;
  setup.disk = o.disk;
  setup.driveA = o.driveA;
  setup.printer = o.printer;
  setup.dumpScreens = o.dumpScreens;
  setup.soundLog = o.soundLog;
  setup.startSecondOfDay = secondOfDayNow();

  int code = 0;
  std::optional<Machine> machine;
  try {
    machine.emplace(setup, *backend);
    machine->keyboard().setScript(parseKeyScript(o.keys));
    ShowState s(*machine);
    s.alternatePalette = o.palette == "alternate";
    StartUp(s);
    // The measurement at start-up is the machine's own business: the user does not wait for it.
    if (window) window->rebase(*machine);
    PaceLog pace;
    if (o.paceReport) s.scene.pace = &pace;
    RunShow(s, showSteps(), o.paceReport ? 1 : 0);
    if (o.paceReport) pace.print(stdout);
  } catch (const ProgramExit& e) {
    code = report(e);
  } catch (const DosError& e) {
    code = report(ProgramExit{1, e.what()});
  } catch (const std::exception& e) {
    code = report(ProgramExit{1, e.what()});
  }
  // Reached after an error too, so a show that broke off still gets its ending and its sound file.
  // The machine is empty only when its own construction threw.
  if (machine) {
    backend->finish(*machine);
    if (!o.wav.empty()) {
      try {
        // Runs to the later of the clock and the last sound's end, so a note still playing is not
        // cut.
        writeWavFile(machine->sound().schedule(),
                     std::max(machine->now(), machine->sound().endTime()), o.volume,
                     o.wav.string());
      } catch (const std::exception& e) {
        code = report(ProgramExit{1, e.what()});
      }
    }
  }
  return code;
}

}  // namespace yulora
