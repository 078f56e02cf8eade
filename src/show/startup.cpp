#include "show/startup.h"

#include "graphics/snowfall.h"
#include "greeting/name_file.h"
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
  // A whole message makes the run a greeting disk's; without one the show repeats.
  s.ShowLoopFlag = !ReadNameFile(s.machine.files(), s.MessageLines);
  probeProgramDisk(s);
}

void StartUp(ShowState& s) {
  MeasureDelayCorrection(s);
  MeasureSpeedFactor(s);
  setUpScreen(s);
  InitSnow(s.snow, kFlakes);
  ReadMessageAndProbe(s);
}

void PlayAsGreetingDisk(ShowState& s, const Message& message) {
  s.MessageLines = message;
  s.ShowLoopFlag = false;
}

}  // namespace yulora
