/*
 * Defines the `play` subcommand, which plays music strings or one of the show's songs. Parsing
 * fills a PlayOptions and stores an action that calls play. That finds the song, measures the
 * strings, and only then opens a sound session, so a bad name or string is reported before
 * anything sounds.
 */
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/show_session.h"
#include "app/sound_options.h"
#include "show/music_player.h"
#include "show/show_state.h"
#include "show/songs.h"

namespace yulora {

namespace {

// The longest music played: an hour, far beyond any song, and a WAV of it fits on any disk.
constexpr double kLongestMusicSeconds = 3600;

// The parser lets only one of song and strings be given, and the callback insists on at least one.
struct PlayOptions {
  std::vector<std::string> strings;
  std::string song;
  ShowOptions sound;  // the backend and the files, as for the show
};

int play(const PlayOptions& o) {
  std::vector<SongStep> steps;
  if (!o.song.empty()) {
    auto named = songStepsByName(o.song);
    // An unknown name is answered with the names that exist, taken from the same list as the help
    // text.
    if (!named) {
      std::string names;
      for (const NamedSong& n : songNames())
        names += (names.empty() ? "" : ", ") + std::string(n.name);
      throw UsageError("no song named \"" + o.song + "\" (songs: " + names + ")");
    }
    steps = std::move(*named);
  }
  // Check every string before a note sounds, and that together they end in good time.
  double seconds = 0;
  try {
    // Measures the strings only; a song chosen by name is not held to the limit.
    seconds = musicSeconds(o.strings);
  } catch (const MusicError& e) {
    throw UsageError(e.what());
  }
  // Strings of 5400 seconds are refused as lasting 90 minutes, against a limit of 3600 / 60 = 60.
  if (seconds > kLongestMusicSeconds)
    throw UsageError("the music strings last " + std::to_string(std::lround(seconds / 60)) +
                     " minutes; at most " +
                     std::to_string(static_cast<int>(kLongestMusicSeconds / 60)) +
                     " minutes are played");

  return exitCodeOf(runSession(soundSession(o.sound), [&](Machine& machine, Backend& backend) {
    // The first notes play from here, not from where the full queue first lets the clock stop.
    backend.startRealTime(machine);
    // One state serves the whole run, so what one string sets still holds for the next. Either the
    // steps or the strings are empty, so only one of the two calls below has anything to play. The
    // wait at the end keeps the session open until the queued sound has been played.
    ShowState s(machine);
    RunSongSteps(s, steps);
    for (const std::string& text : o.strings) PlayMusic(s, text);
    machine.waitSoundDone();
  }));
}

}  // namespace

void addSongCommands(CLI::App& app, CommandAction& action) {
  // Shared with the callback and the action, since the parser writes into these fields after this
  // function has returned.
  auto o = std::make_shared<PlayOptions>();
  CLI::App* cmd = app.add_subcommand(
      "play",
      "play music strings one after the other on the sound card, the music state carried "
      "from one to the next, then wait for the sound to end (the README describes the "
      "music strings)");
  auto* strings = cmd->add_option("strings", o->strings, "music strings, played in order");
  // Built from songNames, so a song added there shows up in the help without a change here.
  std::string songs = "play one of the show's songs as its scene does:";
  for (const NamedSong& n : songNames())
    songs += "\n  " + std::string(n.name) + ": " + std::string(n.about);
  auto* song = cmd->add_option("--song", o->song, songs);
  song->excludes(strings);
  cmd->add_flag("--headless", o->sound.headless,
                "no sound device; as fast as possible (for --wav and --sound-log)");
  cmd->add_option("--sound-log", o->sound.soundLog,
                  "write each queued sound: start tick, Hz, ticks");
  cmd->add_option("--wav", o->sound.wav, "write the sound to a WAV file, at the pace of --speed");
  cmd->add_flag("--mute", o->sound.mute, "no sound");
  cmd->add_option("--audio-log", o->sound.audioLog,
                  "write every correction of the sound card's timing to this file (-: to "
                  "standard error, as it happens)");
  addSoundOptions(*cmd, o->sound.volume, o->sound.speaker);
  cmd->add_option("--speed", o->sound.speed, "pace (1 = the reference machine)")
      ->check(numberBetween(kMinSpeed, kMaxSpeed));
  // Only checks and stores the action; nothing is played during parsing.
  cmd->callback([o, &action] {
    if (o->strings.empty() && o->song.empty()) throw CLI::RequiredError("a music string or --song");
    action = [o] { return runCommand(nullptr, [&] { return play(*o); }); };
  });
}

}  // namespace yulora
