#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_backend.h"
#include "host/record/screen_dump.h"
#include "machine/machine.h"
#include "show/delay_watch.h"
#include "show/show_state.h"
#include "support/test_machine.h"

namespace yulora::testing {

// The picture files of a test disk: every sprite a known byte pattern, so that a screen can
// be rendered independently of the program and compared byte for byte.
struct TestSpriteSize {
  int W;  // bytes
  int H;  // rows
};

// The sprite sizes of a picture file, sprite 1 first. The sizes keep to the art brief: the
// full-scene pictures are 74 bytes wide, sprite 10 of X06C ends at column 76, X03C has no
// sprite 15.
const std::vector<TestSpriteSize>& testSpriteSizes(const std::string& file);

// The byte at column x, row y of sprite n of the file. It changes every few columns and rows,
// so that a draw from a wrong column or row of the image shows; the file packs small.
std::uint8_t testSpriteByte(const std::string& file, int n, int x, int y);

// Writes X01N.HSL ... X11C.HSL into the folder.
void writeTestPictures(const std::filesystem::path& dir);

// A headless backend that notes every paced delay of the show, with the screen as it stood
// while the delay ran. A delay is an advance of the clock by exactly as many passes as the
// delay that started has units; the spy then forgets that delay until the next one starts.
class DelaySpy : public HeadlessBackend, public DelayWatch {
 public:
  struct Delay {
    int units;
    std::array<std::uint8_t, 16384> screen;
  };
  void sync(Machine& m) override;
  void delayStarts(std::int16_t units) override { units_ = units; }
  // Forgets a delay that started but has not run.
  void forgetDelay() { units_ = 0; }

  bool recording = false;
  std::vector<Delay> delays;

 private:
  MachineTicks last_ = 0;
  std::int16_t units_ = 0;
};

// A machine on a disk of test pictures, started up as the program starts: paced delays are
// not corrected (one unit one pass), so that every delay can be told from its length.
struct ShowRig {
  // With A:X10C.HSL present the program-disk start; with a NAME.DAT the greeting-disk start.
  // The screen at every key read is dumped into the folder "dumps" of the disk.
  explicit ShowRig(const std::string& keys, bool programDisk = true,
                   const std::string& nameDat = "");
  // The screens dumped so far under the label, in order.
  std::vector<std::array<std::uint8_t, 16384>> dumps(const std::string& label) const;
  void startUp(int flakes = 400);

  TempDir disk;
  DelaySpy spy;
  std::unique_ptr<ScreenDump> dump;
  SoundHistory sounds;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

}  // namespace yulora::testing
