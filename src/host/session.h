#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

#include "host/backend.h"
#include "host/machine_run.h"
#include "host/voice/tone_synth.h"
#include "machine/machine.h"

namespace yulora {

// One run of the machine on a backend, ended by a stop, an error or the end of the
// work, with the files asked for written along the way (screen dumps, sound log) and the
// sound written to a WAV file afterwards.
struct SessionSetup {
  // Made inside the run, so that a backend that cannot start (no display) ends it like any
  // other stop.
  std::function<std::unique_ptr<Backend>()> backend;
  MachineSetup machine;
  std::filesystem::path dumpScreens;  // empty: no dumps
  std::filesystem::path soundLog;     // empty: no log
  std::filesystem::path wav;          // empty: no WAV file
  VoiceSetup wavVoice;                // the WAV file's volume, pace and speaker
};

// Says every way it ended on standard error and returns the end that decides the exit code
// (none when it ran to its end): the machine's first (runMachine), or a file of the run that
// could not be completed after it.
std::exception_ptr runSession(const SessionSetup& setup, const SessionBody& body);

}  // namespace yulora
