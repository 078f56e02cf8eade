/*
 * Carries one run from setup to result: it builds the backend, then the requested recorders,
 * passes both to runMachine, and completes the WAV file and sound log once the machine has
 * stopped. A failure caught during setup returns before the machine runs. Caught failures are
 * printed and handed back as exception pointers.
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
#include "system/program_stop.h"

namespace yulora {

namespace {

// What the end says, if anything: "yulora: why".
void reportEnd(const std::exception& end) {
  if (*end.what() != '\0') std::fprintf(stderr, "yulora: %s\n", end.what());
}

}  // namespace

std::exception_ptr runSession(const SessionSetup& setup, const SessionBody& body) {
  installInterruptHandler();
  std::unique_ptr<Backend> backend;
  try {
    // Only a ProgramStop becomes a return value here; any other exception leaves runSession.
    backend = setup.backend();
  } catch (const ProgramStop& e) {
    reportEnd(e);
    return std::current_exception();
  }

  InterruptWatch interrupt;
  std::optional<ScreenDump> dump;
  std::optional<SoundLog> soundLog;
  std::optional<WavRecorder> wav;
  // Holds bare pointers to locals of this function, which outlast the run.
  std::vector<MachineObserver*> watchers{&interrupt};
  try {
    if (!setup.dumpScreens.empty()) watchers.push_back(&dump.emplace(setup.dumpScreens));
    if (!setup.soundLog.empty()) watchers.push_back(&soundLog.emplace(setup.soundLog));
    if (!setup.wav.empty()) watchers.push_back(&wav.emplace(setup.wav.string(), setup.wavVoice));
  } catch (const std::exception& e) {
    reportEnd(e);
    return std::current_exception();
  }

  std::optional<Machine> machine;
  std::exception_ptr end = runMachine(setup.machine, *backend, watchers, body, reportEnd, machine);
  if (!machine) return end;
  if (wav) {
    try {
      // Queued sound may end after the machine stops, so the later time counts: stopping at 900
      // with sound until 1000 gives 1000.
      wav->finish(std::max(machine->now(), machine->sound().endTime()));
    } catch (const std::exception& e) {
      reportEnd(e);
      end = std::current_exception();
    }
  }
  if (soundLog) {
    try {
      soundLog->finish();
    } catch (const std::exception& e) {
      reportEnd(e);
      end = std::current_exception();
    }
  }
  return end;
}

}  // namespace yulora
