#include "app/program.h"

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/options.h"

namespace yulora {

int runProgram(int argc, char** argv) {
  CLI::App app{"Yulora: a holiday greeting show for the four-colour screen.", "yulora"};
  ShowOptions o;
  app.add_option("--disk", o.disk,
                 "directory that serves as the current drive (default: the program disk "
                 "beside the executable)");
  app.add_option("--drive-a", o.driveA, "directory that drive A: names (default: --disk)");
  app.add_flag("--headless", o.headless,
               "run without a window or sound device, as fast as "
               "the host allows");
  app.add_option("--keys", o.keys,
                 "keys typed for the user, in order: \\r Enter, \\b Backspace, \\e Escape, "
                 "\\\\ backslash, \\F1..\\F10 function keys");
  app.add_option("--dump-screens", o.dumpScreens,
                 "write the screen (PNG and raw) after every show step and at every key wait");
  app.add_option("--sound-log", o.soundLog, "write each queued sound: start tick, Hz, ticks");
  app.add_option("--wav", o.wav, "write the sound of the whole run to a WAV file");
  app.add_option("--printer", o.printer, "printer device or file (default: PRINTER.PRN)");
  app.add_option("--palette", o.palette, "colour set: normal or alternate")
      ->check(CLI::IsMember({"normal", "alternate"}));
  app.add_option("--speed", o.speed, "pace of the show (1 = the reference machine)")
      ->check(CLI::PositiveNumber);
  app.add_option("--scale", o.scale, "window size as a multiple of 320 x 240")
      ->check(CLI::Range(1, 8));
  app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)");
  app.add_flag("--mute", o.mute, "no sound");
  app.add_flag("--pace-report", o.paceReport,
               "play one pass headless and report each step's machine time and every silent "
               "gap inside a song");
  app.add_option("--volume", o.volume, "loudness from 0 to 1")->check(CLI::Range(0.0, 1.0));

  CommandAction action;
  addPictureCommands(app, action);
  addSongCommands(app, action);
  addGreetingCommands(app, action);
  addPrintingCommands(app, action);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (action) return action();
  return playShow(o);
}

}  // namespace yulora
