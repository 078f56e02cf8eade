/*
 * Adds the "play" subcommand, which plays music strings or a named song outside the show. Parsing
 * the command line only fills the options and sets the action; the playing happens when the caller
 * runs that action. It checks its input first, then builds a backend, a machine and a show state,
 * plays, and finally closes the backend and writes the WAV file if one was asked for.
 */
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/show_state.h"
#include "platform/headless_backend.h"
#include "platform/interrupt.h"
#include "platform/program_exit.h"
#include "platform/sdl_backend.h"
#include "platform/wav_file.h"
#include "show/music_player.h"
#include "show/songs.h"

namespace yulora {

namespace {

struct PlayOptions {
  std::vector<std::string> strings;
  std::string song;
  std::filesystem::path soundLog;
  std::filesystem::path wav;
  bool headless = false;
  bool mute = false;
  double volume = 0.25;
  double speed = 1.0;
};

// Prints the message, if there is one, and hands back the code, so that callers can report and
// return in one statement.
int report(const ProgramExit& e) {
  if (!e.message.empty()) std::fprintf(stderr, "yulora: %s\n", e.message.c_str());
  return e.code;
}

// The window's sound runs a little behind the machine clock: let it play out before closing.
constexpr MachineTicks kTail = kTicksPerSecond / 5;

// Returns 0 on success, 2 for an unknown song or a malformed string, 1 for other standard
// exceptions, or the code carried by a ProgramExit.
int play(const PlayOptions& o) {
  std::vector<SongStep> steps;
  if (!o.song.empty()) {
    auto named = SongStepsByName(o.song);
    if (!named) {
      std::string names;
      for (std::string_view n : SongNames()) names += (names.empty() ? "" : ", ") + std::string(n);
      return report(ProgramExit{2, "no song named \"" + o.song + "\" (songs: " + names + ")"});
    }
    steps = std::move(*named);
  }
  // Check every string before a note sounds.
  for (const std::string& s : o.strings) {
    try {
      // The parsed result is dropped; the call is made for the exception it throws.
      ParseMusic(s);
    } catch (const MusicError& e) {
      return report(ProgramExit{2, e.what()});
    }
  }

  installInterruptHandler();
  // Declared before the machine, which is built on it, so that it is destroyed after the machine.
  std::unique_ptr<Backend> backend;
  try {
    if (o.headless)
      backend = std::make_unique<HeadlessBackend>();
    else
      backend = std::make_unique<SdlBackend>(WindowSetup{3, false, o.mute, o.volume, o.speed});
  } catch (const ProgramExit& e) {
    return report(e);
  }

  MachineSetup setup;
  setup.soundLog = o.soundLog;
  int code = 0;
  // Kept outside the try block so that the sound scheduled before an exception can still be
  // written below.
  std::optional<Machine> machine;
  try {
    machine.emplace(setup, *backend);
    ShowState s(*machine);
    // The command line refuses a song together with strings, so at most one of these two lines has
    // anything to play.
    RunSongSteps(s, steps);
    for (const std::string& text : o.strings) PlayMusic(s, text);
    machine->waitSoundDone();
    if (!o.headless) machine->advance(kTail);
  } catch (const ProgramExit& e) {
    code = report(e);
  } catch (const std::exception& e) {
    code = report(ProgramExit{1, e.what()});
  }
  // Empty when the machine's own construction threw; then there is nothing to finish or save.
  if (machine) {
    backend->finish(*machine);
    if (!o.wav.empty()) {
      try {
        // The file is written at o.volume whether or not o.mute is set. A failure here replaces
        // the code of an earlier one.
        writeWavFile(machine->sound().schedule(), machine->sound().endTime(), o.volume,
                     o.wav.string());
      } catch (const std::exception& e) {
        code = report(ProgramExit{1, e.what()});
      }
    }
  }
  return code;
}

}  // namespace

void addSongCommands(CLI::App& app, CommandAction& action) {
  // Shared, because the parser writes into these fields after this function has returned.
  auto o = std::make_shared<PlayOptions>();
  CLI::App* cmd = app.add_subcommand(
      "play",
      "play music strings one after the other, the music state carried from one to the "
      "next, then wait for the sound to end");
  auto* strings = cmd->add_option("strings", o->strings, "music strings, played in order");
  auto* song = cmd->add_option("--song", o->song,
                               "play one of the show's songs as its scene does: snow, gifts, "
                               "mouse-soldier, x07c, x08c, x09c, or show for one whole cycle");
  song->excludes(strings);
  cmd->add_flag("--headless", o->headless, "no window or sound device; as fast as possible");
  cmd->add_option("--sound-log", o->soundLog, "write each queued sound: start tick, Hz, ticks");
  cmd->add_option("--wav", o->wav, "write the sound to a WAV file");
  cmd->add_flag("--mute", o->mute, "no sound");
  cmd->add_option("--volume", o->volume, "loudness from 0 to 1")->check(CLI::Range(0.0, 1.0));
  cmd->add_option("--speed", o->speed, "pace (1 = the reference machine)")
      ->check(CLI::PositiveNumber);
  // The action is captured by reference and must still exist when the command line is parsed.
  cmd->callback([o, &action] {
    if (o->strings.empty() && o->song.empty()) throw CLI::RequiredError("a music string or --song");
    action = [o] { return play(*o); };
  });
}

}  // namespace yulora
