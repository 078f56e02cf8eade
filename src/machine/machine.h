#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/cost_table.h"
#include "machine/dos_files.h"
#include "machine/keyboard.h"
#include "machine/machine_clock.h"
#include "machine/machine_observer.h"
#include "machine/palette.h"
#include "machine/printer_port.h"
#include "machine/screen_memory.h"
#include "machine/sound_queue.h"
#include "machine/text_grid.h"

namespace yulora {

struct MachineSetup {
  // The host's side of the current drive and of drive A; none: a drive without a disk.
  std::shared_ptr<DriveFiles> disk;
  std::shared_ptr<DriveFiles> driveA;
  std::shared_ptr<PrinterSink> printer;  // none: every print job fails
  int startSecondOfDay = 12 * 3600;      // time of day when the program starts
};

// The computer the show runs on: screen memory with its text grid, keyboard, tone queue,
// clock, disks and printer. Everything here is the same whichever backend presents it; the
// host (the backend first) follows it as observers.
class Machine {
 public:
  Machine(const MachineSetup& setup, MachineObserver& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // One more observer, told of everything after those before it.
  void watch(MachineObserver& observer) { observers_.push_back(&observer); }

  // Time.
  MachineTicks now() const { return clock_.now(); }
  const CostTable& costs() const { return costs_; }
  void setCosts(const CostTable& costs) { costs_ = costs; }
  void advance(MachineTicks t);
  void advanceTo(MachineTicks t);
  // Work that touches no device (a delay loop's passes, a step's edge arithmetic, the strips
  // a wipe looks at, the flakes a snow pass moves) at its price in the table, all at once.
  void spend(MachineTicks CostTable::*work, long times = 1) { advance(times * (costs_.*work)); }
  // Block copies onto the screen, each of `bytes` bytes, charged together once all are done.
  void chargeCopies(long copies, long bytes) {
    advance(copies * (costs_.copyCall + bytes * costs_.copyByte));
  }
  // A loop whose length on the reference machine is known whatever the table says: the
  // calibration's counting and busy loops.
  void runLoop(MachineTicks length) { advance(length); }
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
  void line(int x1, int y1, int x2, int y2, int colour);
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
  // Reads away what is in the buffer, one look per key and a last look that finds none. Keys
  // a script has still to type are not in the buffer yet.
  void flushKeyboard();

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

  // A moment worth keeping: the observers see the screen as it stands.
  void markScreen(std::string_view label);
  // Tells the observers that a file the user will want to find was saved.
  void markFileSaved(const std::filesystem::path& file);

 private:
  MachineClock clock_;
  CostTable costs_ = kReferenceCosts;
  std::vector<MachineObserver*> observers_;
  ScreenMemory screen_;
  TextGrid text_{screen_};
  Palette palette_ = kNormalPalette;
  Keyboard keyboard_;
  SoundQueue sound_;
  bool musicForeground_ = true;  // until a string says "MB"
  DosFiles files_;
  PrinterPort printer_;
  int startSecondOfDay_;
};

}  // namespace yulora
