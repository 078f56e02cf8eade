/*
 * Runs a caller's body on a machine, in a window, headless or on a backend the caller supplies,
 * and turns exits and exceptions into a code. The backend is made first, then the machine, then
 * the body runs; finishing and the sound file follow even when the body threw.
 */
#include "core/session.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/headless_backend.h"
#include "platform/interrupt.h"
#include "platform/wav_file.h"

namespace yulora {

int reportExit(const ProgramExit& e) {
  if (!e.message.empty()) std::fprintf(stderr, "yulora: %s\n", e.message.c_str());
  return e.code;
}

int runSession(const SessionSetup& setup, const SessionBody& body) {
  installInterruptHandler();
  std::unique_ptr<Backend> backend;
  SdlBackend* window = nullptr;
  try {
    // In this case window stays null, so the body gets no window even if headless is false.
    if (setup.backend) {
      // The caller owns it.
    } else if (setup.headless) {
      backend = std::make_unique<HeadlessBackend>();
    } else {
      auto sdl = std::make_unique<SdlBackend>(setup.window);
      window = sdl.get();
      backend = std::move(sdl);
    }
  } catch (const ProgramExit& e) {
    return reportExit(e);
  }

  // backend is empty when the caller gave one, so later steps go through runOn.
  Backend& runOn = setup.backend ? *setup.backend : *backend;
  int code = 0;
  std::optional<Machine> machine;
  try {
    machine.emplace(setup.machine, runOn);
    body(*machine, window);
  } catch (const ProgramExit& e) {
    code = reportExit(e);
  } catch (const std::exception& e) {
    code = reportExit(ProgramExit{1, e.what()});
  }
  if (!machine) return code;
  try {
    runOn.finish(*machine);
  } catch (const std::exception& e) {
    const int failed = reportExit(ProgramExit{1, e.what()});
    // The body's own failure code is kept over this one.
    if (code == 0) code = failed;
  }
  if (!setup.wav.empty()) {
    try {
      writeWavFile(machine->sound().schedule(),
                   std::max(machine->now(), machine->sound().endTime()), setup.window.volume,
                   setup.wav.string());
    } catch (const std::exception& e) {
      code = reportExit(ProgramExit{1, e.what()});
    }
  }
  return code;
}

}  // namespace yulora
