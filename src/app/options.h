#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/program_files.h"
#include "greeting/message.h"
#include "host/print/printer_failure.h"
#include "host/session.h"
#include "host/voice/tone_synth.h"

namespace yulora {

// How the show is run, from the command line.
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
  std::string palette = "normal";
  std::string speaker = "pc";
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  bool paceReport = false;  // one pass headless, then the pace of every step
  double speed = 1.0;
  double volume = kDefaultVolume;
  int scale = 3;
  int passes = 0;  // above 0: stop after that many passes
  std::optional<Message> message;
  std::string messageText;  // --message as typed  // play as a greeting disk holding it
  // Set for a user who started the installed program from the desktop: where the cards and
  // the greeting page go.
  std::filesystem::path desktopFolder;
};

// The run the options ask for; fills in the disks left empty.
SessionSetup showSession(ShowOptions& options);
// The show on a machine: start-up, then the passes the options ask for.
void playShow(Machine& machine, Backend& backend, const ShowOptions& options);
// The show as the command line asks for it; returns the exit code.
int showCommand(ShowOptions options);

}  // namespace yulora
