#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/colour_set.h"
#include "app/program_files.h"
#include "greeting/message.h"
#include "host/print/printer_failure.h"
#include "host/voice/tone_synth.h"

namespace yulora {

// How the show is run: from the command line, the browser's arguments, a subcommand's.
struct ShowOptions {
  std::filesystem::path disk;    // empty: the program's own disk (programDrive)
  std::filesystem::path driveA;  // empty: the same as disk
  // Device, file, FILE.pdf, lp: or lp:QUEUE; empty: PRINTER.PRN, among the user's files when
  // the program is installed.
  std::string printer;
  bool printerRaw = false;  // a print queue gets the printer's own bytes
  double printerTimeout = kDefaultPrinterTimeoutSeconds;  // how long a printer may keep it waiting
  std::filesystem::path dumpScreens;
  std::filesystem::path soundLog;
  std::filesystem::path audioLog;
  std::filesystem::path wav;
  std::string keys;
  ColourSet palette = ColourSet::Normal;
  SpeakerKind speaker = SpeakerKind::Pc;
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  bool paceReport = false;  // one pass headless, then the pace of every step
  // In the browser: on the machine clock without waiting, every screen and sound told to the
  // page.
  bool pageTest = false;
  double speed = 1.0;
  double volume = kDefaultVolume;
  int scale = 3;
  int passes = 0;  // above 0: stop after that many passes
  std::optional<Message> message;  // play as a greeting disk holding it
  std::string messageText;         // --message as typed
  // Set for a user who started the installed program from the desktop: where the cards and
  // the greeting page go.
  std::filesystem::path desktopFolder;
};

}  // namespace yulora
