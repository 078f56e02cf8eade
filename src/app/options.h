#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "host/session.h"

namespace yulora {

// How the show is run, from the command line.
struct ShowOptions {
  std::filesystem::path disk;           // empty: the program disk beside the executable
  std::filesystem::path driveA;         // empty: the same as disk
  std::string printer = "PRINTER.PRN";  // device, file, FILE.pdf, lp: or lp:QUEUE
  bool printerRaw = false;              // a print queue gets the printer's own bytes
  std::filesystem::path dumpScreens;
  std::filesystem::path soundLog;
  std::filesystem::path wav;
  std::string keys;
  std::string palette = "normal";
  bool headless = false;
  bool fullscreen = false;
  bool mute = false;
  bool paceReport = false;  // one pass headless, then the pace of every step
  double speed = 1.0;
  double volume = 0.25;
  int scale = 3;
  int passes = 0;                                     // above 0: stop after that many passes
  std::optional<std::array<std::string, 3>> message;  // play as a greeting disk holding it
};

// The program disk built beside the executable.
std::filesystem::path defaultDisk();

// The run the options ask for; fills in the disks left empty.
SessionSetup showSession(ShowOptions& options);
// The show on a machine: start-up, then the passes the options ask for.
void playShow(Machine& machine, Backend& backend, const ShowOptions& options);
// Runs the show; returns the exit code.
int runShow(ShowOptions options);

}  // namespace yulora
