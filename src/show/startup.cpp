#include "show/startup.h"

#include "graphics/snowfall.h"
#include "machine/dos_error.h"
#include "show/calibration.h"

namespace yulora {

namespace {

constexpr int kFlakes = 400;

void setUpScreen(ShowState& s) {
  Machine& m = s.machine;
  m.clearScreen();
  // Slow machines show the second colour set; a modern host never measures as one, so the
  // command line can ask for it too.
  m.setPalette(s.SpeedFactor < 0.8f || s.alternatePalette ? kAlternatePalette : kNormalPalette);
}

void readMessage(ShowState& s) {
  DosFiles& files = s.machine.files();
  try {
    files.openForReading("NAME.DAT");
    for (int k = 1; k <= 3; ++k) s.MessageLines[k] = files.readItem();
    s.ShowLoopFlag = false;
  } catch (const DosError&) {
    // Missing or short: the lines read so far stay, the show repeats.
  }
  files.close();
}

void probeProgramDisk(ShowState& s) {
  DosFiles& files = s.machine.files();
  try {
    files.openForReading("A:X10C.HSL");
    s.ShowLoopFlag = true;
  } catch (const DosError&) {
    // No program disk in drive A: the show stays as the message decided.
  }
  files.close();
}

}  // namespace

void ReadMessageAndProbe(ShowState& s) {
  s.ShowLoopFlag = true;
  readMessage(s);
  probeProgramDisk(s);
}

void StartUp(ShowState& s) {
  MeasureDelayCorrection(s);
  MeasureSpeedFactor(s);
  setUpScreen(s);
  InitSnow(s.snow, kFlakes);
  ReadMessageAndProbe(s);
}

void PlayAsGreetingDisk(ShowState& s, const std::array<std::string, 3>& lines) {
  for (int k = 1; k <= 3; ++k) s.MessageLines[k] = lines[k - 1];
  s.ShowLoopFlag = false;
}

}  // namespace yulora
