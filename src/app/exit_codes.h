#pragma once

#include <csignal>
#include <exception>

#include "app/command_errors.h"
#include "app/page/page_error.h"
#include "graphics/picture_file.h"
#include "greeting/greeting_errors.h"
#include "greeting_list/list_errors.h"
#include "greeting_list/mails_outcome.h"
#include "host/interrupt.h"
#include "host/run_ends.h"
#include "host/window/window_ends.h"
#include "machine/dos_error.h"
#include "show/music_player.h"
#include "show/show_end.h"
#include "system/file_error.h"
#include "system/program_stop.h"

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

// The exit code of a stop a signal asked for, as a shell reports one: 128 + its number.
inline constexpr int exitCodeForSignal(int signal) {
  return 128 + signal;
}
static_assert(exitCodeForSignal(SIGHUP) == kExitHangUp);
static_assert(exitCodeForSignal(SIGINT) == kExitInterrupted);
static_assert(exitCodeForSignal(SIGTERM) == kExitTerminated);

// Whether the end is of the kind, or of a kind derived from it.
template <class Kind>
bool isEnd(const std::exception& end) {
  return dynamic_cast<const Kind*>(&end) != nullptr;
}

// One kind of end and the exit code it gives.
struct ExitKind {
  const char* name;  // the kind's type
  bool (*matches)(const std::exception& end);
  int code;
};

// Every kind of end the layers raise, with its code: the one place a kind meets its code.
// Interrupted's code is its signal's (the row holds Ctrl+C's). An end of no kind listed here
// (a library's own error) is an error.
inline constexpr ExitKind kExitKinds[] = {
    {"ExitChosen", isEnd<ExitChosen>, kExitDone},
    {"WindowClosed", isEnd<WindowClosed>, kExitDone},
    {"UsageError", isEnd<UsageError>, kExitCommandLine},
    {"NoDisplay", isEnd<NoDisplay>, kExitCommandLine},
    {"KeysRanOut", isEnd<KeysRanOut>, kExitOutOfKeys},
    {"Interrupted", isEnd<Interrupted>, kExitInterrupted},
    {"MessageError", isEnd<MessageError>, kExitError},
    {"DiskError", isEnd<DiskError>, kExitError},
    {"ListError", isEnd<ListError>, kExitError},
    {"MailError", isEnd<MailError>, kExitError},
    {"VideoJobError", isEnd<VideoJobError>, kExitError},
    {"RecordingError", isEnd<RecordingError>, kExitError},
    {"PageError", isEnd<PageError>, kExitError},
    {"NoSoundDevice", isEnd<NoSoundDevice>, kExitError},
    {"OutputFileError", isEnd<OutputFileError>, kExitError},
    {"FileError", isEnd<FileError>, kExitError},
    {"DosError", isEnd<DosError>, kExitError},
    {"PictureError", isEnd<PictureError>, kExitError},
    {"MusicError", isEnd<MusicError>, kExitError},
};

// The exit code a run that ended so gives.
inline int exitCodeOf(const std::exception& end) {
  if (const auto* stop = dynamic_cast<const Interrupted*>(&end))
    return exitCodeForSignal(stop->signal());
  for (const ExitKind& kind : kExitKinds)
    if (kind.matches(end)) return kind.code;
  return kExitError;
}

// The same for a run's first end; none (the work done) is kExitDone.
inline int exitCodeOf(const std::exception_ptr& end) {
  if (!end) return kExitDone;
  try {
    std::rethrow_exception(end);
  } catch (const std::exception& e) {
    return exitCodeOf(e);
  } catch (...) {
    return kExitError;
  }
}

// The code of a stop the user asked for: its signal's (Ctrl+C, a termination request, a
// hang-up), or Ctrl+C's when it came as the window's key rather than a signal.
inline int interruptExitCode() {
  const int signal = interruptSignal();
  return signal != 0 ? exitCodeForSignal(signal) : kExitInterrupted;
}

// The code of a run over a folder's mails (`send`).
inline int exitCodeOf(MailsOutcome outcome) {
  switch (outcome) {
    case MailsOutcome::AllDone:
      return kExitDone;
    case MailsOutcome::RowsRefused:
      return kExitRowsRefused;
    case MailsOutcome::SomeFailed:
      return kExitError;
    case MailsOutcome::Stopped:
      break;
  }
  return interruptExitCode();
}

}  // namespace yulora
