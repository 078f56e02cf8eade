/*
 * Declares the whole command line and runs what it asks for. defineCommandLine ties the options to
 * the fields of one ShowOptions and hands the subcommands one CommandAction to fill; runProgram
 * parses first and acts afterwards, so no show starts while the line is still being read. An
 * action left by a subcommand wins, and without one the show plays with the options as parsed. The
 * parser keeps references to the options and the action, so both have to outlive the parse, and
 * the options the run as well.
 */
#include "app/program.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/choice_option.h"
#include "app/commands.h"
#include "app/message_argument.h"
#include "app/options.h"
#include "app/program_files.h"
#include "app/show_session.h"
#include "app/sound_options.h"
#include "app/version.h"
#include "greeting/message.h"

namespace yulora {

void defineCommandLine(CLI::App& app, ShowOptions& o, CommandAction& action) {
  app.set_version_flag("--version", "yulora " + programVersion(),
                       "say which version of the program this is, and end");
  app.add_option("--disk", o.disk,
                 "directory that serves as the current drive, for the picture files and "
                 "NAME.DAT alike (default: the program's own disk; when it is installed, "
                 "NAME.DAT and PRINTER.PRN go to $XDG_DATA_HOME/yulora)");
  app.add_option("--drive-a", o.driveA, "directory that drive A: names (default: --disk)");
  app.add_flag("--headless", o.headless,
               "run without a window or sound device, as fast as "
               "the host allows");
  // The backslashes are doubled for C++ only: the help shows \r, and the user types those two
  // characters, a backslash and an r.
  app.add_option("--keys", o.keys,
                 "keys typed for the user, in order (UTF-8: an accented letter is its key of "
                 "the PC's character set): \\r Enter, \\b Backspace, \\e Escape, "
                 "\\\\ backslash, \\F1..\\F10 function keys")
      ->check(keyScriptCheck());
  app.add_option("--dump-screens", o.dumpScreens,
                 "write the screen (PNG and raw) after every show step and at every key wait");
  app.add_option("--sound-log", o.soundLog, "write each queued sound: start tick, Hz, ticks");
  app.add_option("--wav", o.wav,
                 "write the sound of the whole run to a WAV file, at the pace of --speed");
  app.add_option("--printer", o.printer,
                 "where cards are printed: a printer device or a file taking the printer's "
                 "bytes (default: PRINTER.PRN, in $XDG_DATA_HOME/yulora when installed; started "
                 "from the desktop with no terminal: the print service's default printer, else "
                 "a PDF in the Yulora folder of the user's documents), "
                 "FILE.pdf (a page a card), lp: or lp:QUEUE (the print service's default printer "
                 "or that queue)");
  app.add_flag("--printer-raw", o.printerRaw,
               "send the dot-matrix printer's own bytes to the print queue, not a PDF page");
  // The help text builds its default from the same constant the program uses, so the two cannot
  // drift apart.
  app.add_option("--printer-timeout", o.printerTimeout,
                 "seconds a printer or the print service may keep the show waiting before it is "
                 "a printer error (default " + secondsText(kDefaultPrinterTimeoutSeconds) + ")")
      ->check(numberBetween(0.1, 600));
  addChoiceOption(app, "--palette", o.palette, kColourSetNames, "colour set: normal or alternate");
  app.add_option("--speed", o.speed, "pace of the show (1 = the reference machine)")
      ->check(numberBetween(kMinSpeed, kMaxSpeed));
  app.add_option("--scale", o.scale, "window size as a multiple of 320 x 240")
      ->check(numberBetween(1, 8));
  app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 or Alt+Enter toggles)");
  app.add_flag("--mute", o.mute, "no sound");
  app.add_option("--audio-log", o.audioLog,
                 "the window writes when its first picture went up and every correction of "
                 "its sound's timing to this file (-: to standard error, as it happens)");
  app.add_flag("--pace-report", o.paceReport,
               "play one pass headless and report each step's machine time and every silent "
               "gap inside a song");
  addSoundOptions(app, o.volume, o.speaker);
  // The check runs during the parse, so a bad message ends as a command line error; the text
  // becomes a Message only in runProgram.
  app.add_option("--message", o.messageText,
                 "play as a greeting disk holding this message: \"LINE 1/LINE 2/LINE 3\" "
                 "(nothing is written to the disk)")
      ->check(messageCheck());

  // Commands that are given o can use options typed before the command's name: record, for one,
  // falls back to the --disk given there.
  addPictureCommands(app, action);
  addSongCommands(app, action);
  addCreateDiskCommand(app, o, action);
  addWebProgramCommand(app, o, action);
  addPrintingCommands(app, action);
  addRecordCommand(app, o, action);
  addGreetingsCommand(app, o, action);
  addSendCommand(app, action);
}

int runProgram(int argc, char** argv) {
  CLI::App app{"Yulora: a holiday greeting show for the four-colour screen.", "yulora"};
  ShowOptions o;
  CommandAction action;
  // This has to come before the parse: o and action are bound by reference here and filled by it.
  defineCommandLine(app, o, action);

  try {
    // CLI11 reports --help and --version by throwing too, with the exit code Success, which is how
    // the handler tells them from mistakes.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help goes to standard output and ends normally; every other mistake is one exit code.
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
    // The hint repeats the program's name as this user would type it, so it can be copied to the
    // shell.
    const std::string yulora = programCommand();
    std::fprintf(stderr, "yulora: %s\n(%s --help, or %s COMMAND --help, lists the options)\n",
                 e.what(), yulora.c_str(), yulora.c_str());
    return kExitCommandLine;
  }
  // An empty action means that no subcommand was named.
  if (action) return action();
  // The null name stands for the show itself, where a subcommand passes its own name. An empty
  // --message counts as none, and o.message stays unset.
  return runCommand(nullptr, [&] {
    if (!o.messageText.empty()) o.message = messageArgument(o.messageText);
    return showCommand(o);
  });
}

}  // namespace yulora
