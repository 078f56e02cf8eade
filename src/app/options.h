#pragma once

#include <filesystem>
#include <string>

namespace yulora {

// How the show is run, from the command line.
struct ShowOptions {
  std::filesystem::path disk;    // empty: the program disk beside the executable
  std::filesystem::path driveA;  // empty: the same as disk
  std::filesystem::path printer = "PRINTER.PRN";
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
};

// The program disk built beside the executable.
std::filesystem::path defaultDisk();

// Runs the show; returns the exit code.
int playShow(ShowOptions options);

}  // namespace yulora
