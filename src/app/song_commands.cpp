#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend_choice.h"
#include "app/commands.h"
#include "host/session.h"
#include "show/music_player.h"
#include "show/show_state.h"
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

// The window's sound runs a little behind the machine clock: let it play out before closing.
constexpr MachineTicks kTail = kTicksPerSecond / 5;

int play(const PlayOptions& o) {
  std::vector<SongStep> steps;
  if (!o.song.empty()) {
    auto named = SongStepsByName(o.song);
    if (!named) {
      std::string names;
      for (std::string_view n : SongNames()) names += (names.empty() ? "" : ", ") + std::string(n);
      return reportExit(ProgramExit{2, "no song named \"" + o.song + "\" (songs: " + names + ")"});
    }
    steps = std::move(*named);
  }
  // Check every string before a note sounds.
  for (const std::string& s : o.strings) {
    try {
      ParseMusic(s);
    } catch (const MusicError& e) {
      return reportExit(ProgramExit{2, e.what()});
    }
  }

  SessionSetup setup;
  setup.backend = chooseBackend(o.headless, WindowSetup{3, false, o.mute, o.volume, o.speed});
  setup.soundLog = o.soundLog;
  setup.wav = o.wav;
  setup.wavVolume = o.volume;
  return runSession(setup, [&](Machine& machine, Backend&) {
    ShowState s(machine);
    RunSongSteps(s, steps);
    for (const std::string& text : o.strings) PlayMusic(s, text);
    machine.waitSoundDone();
    if (!o.headless) machine.advance(kTail);
  });
}

}  // namespace

void addSongCommands(CLI::App& app, CommandAction& action) {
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
  cmd->callback([o, &action] {
    if (o->strings.empty() && o->song.empty()) throw CLI::RequiredError("a music string or --song");
    action = [o] { return play(*o); };
  });
}

}  // namespace yulora
