/*
 * Makes the backend, attaches an observer for each output asked for, runs the machine, then
 * finishes the WAV and the sound log. A ProgramExit during setup returns early with its code. A
 * failure while finishing a file replaces the run's own code.
 */
#include "host/session.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/interrupt.h"
#include "host/machine_run.h"
#include "host/record/screen_dump.h"
#include "host/record/sound_log.h"
#include "host/record/wav_file.h"

namespace yulora {

int reportExit(const ProgramExit& e) {
  if (!e.message.empty()) std::fprintf(stderr, "yulora: %s\n", e.message.c_str());
  return e.code;
}

int runSession(const SessionSetup& setup, const SessionBody& body) {
  installInterruptHandler();
  std::unique_ptr<Backend> backend;
  try {
    backend = setup.backend();
  } catch (const ProgramExit& e) {
    return reportExit(e);
  }

  InterruptWatch interrupt;
  std::optional<ScreenDump> dump;
  std::optional<SoundLog> soundLog;
  std::optional<WavRecorder> wav;
  // Holds addresses of the locals above, so those optionals must stay in place until the run is
  // over.
  std::vector<MachineObserver*> watchers{&interrupt};
  try {
    if (!setup.dumpScreens.empty()) watchers.push_back(&dump.emplace(setup.dumpScreens));
    if (!setup.soundLog.empty()) watchers.push_back(&soundLog.emplace(setup.soundLog));
    if (!setup.wav.empty()) watchers.push_back(&wav.emplace(setup.wav.string(), setup.wavVoice));
  } catch (const ProgramExit& e) {
    return reportExit(e);
  } catch (const std::exception& e) {
    return reportExit(ProgramExit{kExitError, e.what()});
  }

  std::optional<Machine> machine;
  int code = runMachine(setup.machine, *backend, watchers, body, reportExit, machine);
  // Without a machine there is no end time for the WAV, so both finishing steps are skipped.
  if (!machine) return code;
  if (wav) {
    try {
      // Queued sound can outlast the clock: with now at 1000 and the sound ending at 1500, the
      // recording runs to 1500.
      wav->finish(std::max(machine->now(), machine->sound().endTime()));
    } catch (const std::exception& e) {
      code = reportExit(ProgramExit{kExitError, e.what()});
    }
  }
  if (soundLog) {
    try {
      soundLog->finish();
    } catch (const std::exception& e) {
      code = reportExit(ProgramExit{kExitError, e.what()});
    }
  }
  return code;
}

}  // namespace yulora
