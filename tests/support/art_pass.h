#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_backend.h"
#include "machine/machine.h"
#include "show/delay_watch.h"
#include "show/show_state.h"
#include "support/show_test_disk.h"
#include "support/test_machine.h"

namespace yulora::testing {

using ScreenBytes = std::array<std::uint8_t, 16384>;

// The colour of pixel (x, y) of a screen.
int pixelAt(const ScreenBytes& screen, int x, int y);

// A frame of the show as a viewer sees it: the screen while a paced delay runs (every
// animation draw is followed by one), or at a tick of a steady frame clock.
struct ArtFrame {
  int step = 0;   // the scene step, 1-14
  int index = 0;  // within the step, from 0
  int units = 0;  // the paced delay's length; 0 for a frame-clock tick
  ScreenBytes screen{};
};

// A backend that keeps the frames: at every paced delay, and, with fps above 0, at every
// 1/fps second of machine time (the effects draw without paced delays).
class FrameSpy : public HeadlessBackend, public DelayWatch {
 public:
  void sync(Machine& m) override;
  void delayStarts(std::int16_t units) override { units_ = units; }

  int step = 0;
  int fps = 0;
  std::function<void(const ArtFrame&)> onFrame;

 private:
  MachineTicks last_ = 0;
  MachineTicks nextTick_ = 0;
  int index_ = 0;
  std::int16_t units_ = 0;  // of the delay that started and has not run yet
  friend class ArtPass;
};

// One pass of the show on the program disk that the build drew and packed, started from
// the title menu with a three-line message.
class ArtPass {
 public:
  explicit ArtPass(const std::string& keys = "1MERRY\rCHRISTMAS\rTO ALL\r", int fps = 0);
  // Plays the title (step 1), then steps 2-14, handing every frame to the callback.
  void play(const std::function<void(const ArtFrame&)>& onFrame);

  TempDir disk;
  FrameSpy spy;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

}  // namespace yulora::testing
