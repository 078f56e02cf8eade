#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/cost_table.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/machine_clock.h"
#include "platform/palette.h"
#include "platform/printer_port.h"
#include "platform/screen_memory.h"
#include "platform/sound_queue.h"
#include "platform/text_grid.h"

namespace yulora {

struct MachineSetup {
  std::filesystem::path disk = ".";
  std::filesystem::path driveA = ".";
  std::shared_ptr<PrinterSink> printer;  // none: every print job fails
  std::filesystem::path dumpScreens;     // empty: no dumps
  std::filesystem::path soundLog;        // empty: no log
  int startSecondOfDay = 12 * 3600;      // time of day when the program starts
};

// The computer the show runs on: screen memory with its text grid, keyboard, tone queue,
// clock, disks and printer. Everything here is the same whichever backend presents it.
class Machine {
 public:
  Machine(const MachineSetup& setup, Backend& backend);
  ~Machine();

  // Time.
  MachineTicks now() const { return clock_.now(); }
  const CostTable& costs() const { return costs_; }
  void advance(MachineTicks t);
  void advanceTo(MachineTicks t);
  // Time of day as "HH:MM:SS", and as minutes, seconds, hundredths.
  std::string timeOfDayText() const;
  struct Hundredths {
    int minutes, seconds, hundredths;
  };
  Hundredths timeOfDayHundredths() const;

  // Screen.
  ScreenMemory& screen() { return screen_; }
  const ScreenMemory& screen() const { return screen_; }
  TextGrid& text() { return text_; }
  const Palette& palette() const { return palette_; }
  void setPalette(const Palette& p) { palette_ = p; }
  void clearScreen();
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  void locate(int row, int column) { text_.locate(row, column); }
  void print(std::string_view text);
  void printLine(std::string_view text);
  void printAt(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
  }
  void printLineAt(int row, int column, std::string_view text) {
    locate(row, column);
    printLine(text);
  }

  // Keyboard. `where` names the place that waits, for a headless run that runs out of keys.
  Keyboard& keyboard() { return keyboard_; }
  Key pollKey(std::string_view where);
  Key waitKey(std::string_view where);
  void flushKeys() { keyboard_.flush(); }

  // Sound.
  SoundQueue& sound() { return sound_; }
  // Queues a tone (frequency 0: a pause), first waiting for room in the queue.
  void queueSound(int frequency, int ticks);
  // Waits until everything queued has sounded.
  void waitSoundDone();
  // Music plays in the background (notes queue and the program goes on) or in the foreground
  // (each note first waits until everything queued before it has sounded).
  void setMusicForeground(bool on) { musicForeground_ = on; }
  bool musicForeground() const { return musicForeground_; }
  // A tone or pause in the music mode in force.
  void queueNote(int frequency, int ticks);
  void beep() { queueNote(800, 128); }

  // Disks and printer.
  DosFiles& files() { return files_; }
  PrinterPort& printer() { return printer_; }

  // Writes the screen as NNNN-label.png and .bin when screen dumps are on.
  void dumpScreen(std::string_view label);

  Backend& backend() { return backend_; }

 private:
  MachineClock clock_;
  CostTable costs_ = kReferenceCosts;
  Backend& backend_;
  ScreenMemory screen_;
  TextGrid text_{screen_};
  Palette palette_ = kNormalPalette;
  Keyboard keyboard_;
  SoundQueue sound_;
  bool musicForeground_ = true;  // until a string says "MB"
  DosFiles files_;
  PrinterPort printer_;
  std::filesystem::path dumpDir_;
  int dumpCount_ = 0;
  std::ofstream soundLog_;
  int startSecondOfDay_;
};

}  // namespace yulora
