#pragma once

#include <filesystem>
#include <functional>

#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/sdl_backend.h"

namespace yulora {

// One run of the machine: in a window or headless, ended by a ProgramExit, an error or the
// end of the work, with the sound written to a WAV file afterwards when asked for.
struct SessionSetup {
  bool headless = false;
  Backend* backend = nullptr;  // when given, the run goes to it instead
  WindowSetup window;
  MachineSetup machine;
  std::filesystem::path wav;
};

// The window is null when the run is headless. Returns the exit code.
using SessionBody = std::function<void(Machine& machine, SdlBackend* window)>;
int runSession(const SessionSetup& setup, const SessionBody& body);

// Prints the exit's message, if any, and gives its code.
int reportExit(const ProgramExit& e);

}  // namespace yulora
