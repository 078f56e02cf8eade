#include "host/session.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "host/interrupt.h"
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

  int code = kExitDone;
  InterruptWatch interrupt;
  std::optional<ScreenDump> dump;
  std::optional<SoundLog> soundLog;
  std::optional<WavRecorder> wav;
  std::optional<Machine> machine;
  try {
    if (!setup.dumpScreens.empty()) dump.emplace(setup.dumpScreens);
    if (!setup.soundLog.empty()) soundLog.emplace(setup.soundLog);
    if (!setup.wav.empty()) {
      try {
        wav.emplace(setup.wav.string(), setup.wavVoice);
      } catch (const std::exception& e) {
        throw ProgramExit{kExitError, e.what()};
      }
    }
    machine.emplace(setup.machine, *backend);
    machine->watch(interrupt);
    if (dump) machine->watch(*dump);
    if (soundLog) machine->watch(*soundLog);
    if (wav) machine->watch(*wav);
    body(*machine, *backend);
  } catch (const ProgramExit& e) {
    code = reportExit(e);
  } catch (const std::exception& e) {
    code = reportExit(ProgramExit{kExitError, e.what()});
  }
  if (!machine) return code;
  try {
    backend->finish(*machine);
  } catch (const std::exception& e) {
    // A backend that writes (a recording) can fail at the end too.
    const int failed = reportExit(ProgramExit{kExitError, e.what()});
    if (code == kExitDone) code = failed;
  }
  if (wav) {
    try {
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
