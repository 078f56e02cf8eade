#pragma once

#include <csignal>
#include <string>

namespace yulora {

// The program's exit codes, the same for the show and every subcommand (the README's table).
inline constexpr int kExitDone = 0;   // ended normally
inline constexpr int kExitError = 1;  // an error stopped it (a file, a disk, a device)
// A bad command line (an unknown option, a value out of range, a --message or --keys it cannot
// take), or no display for the window.
inline constexpr int kExitCommandLine = 2;
inline constexpr int kExitOutOfKeys = 3;  // headless, the key script ran out at a key wait
// `greetings`: every row that could be made is, and some rows were refused for what the list
// says of them: input to mend, not a failure of the run.
inline constexpr int kExitRowsRefused = 4;
inline constexpr int kExitHangUp = 129;       // its terminal went away (SIGHUP)
inline constexpr int kExitInterrupted = 130;  // Ctrl+C (SIGINT)
inline constexpr int kExitTerminated = 143;   // a termination request (SIGTERM)

// Ends the program from anywhere: thrown, caught at the entry point, turned into the exit code.
struct ProgramExit {
  int code = kExitDone;
  std::string message;  // printed on standard error when not empty
};

// The exit code of a stop a signal asked for, as a shell reports one: 128 + its number.
inline constexpr int exitCodeForSignal(int signal) {
  return 128 + signal;
}
static_assert(exitCodeForSignal(SIGHUP) == kExitHangUp);
static_assert(exitCodeForSignal(SIGINT) == kExitInterrupted);
static_assert(exitCodeForSignal(SIGTERM) == kExitTerminated);

}  // namespace yulora
