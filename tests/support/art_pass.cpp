/*
 * Plays the show from a copy of the packed disk and hands out screen images as it runs.
 * ArtPass::play numbers the steps for the spy, whose sync watches the clock and calls onFrame at a
 * fixed rate or after a matching delay.
 */
#include "support/art_pass.h"

#include <filesystem>

#include "core/drive_folder.h"
#include "host/print/device_printer.h"
#include "machine/keyboard.h"
#include "show/scene_order.h"
#include "show/scenes.h"
#include "show/startup.h"

namespace yulora::testing {

// Even lines start at 0 and odd ones at 8192, with four pixels to a byte, leftmost highest: (5, 3)
// is byte 8273, shifted by 4.
int pixelAt(const ScreenBytes& screen, int x, int y) {
  const std::uint8_t b = screen[(y % 2) * 8192 + (y / 2) * 80 + x / 4];
  return (b >> (6 - 2 * (x % 4))) & 3;
}

void FrameSpy::sync(Machine& m) {
  const MachineTicks delta = m.now() - last_;
  // Updated before the early return, so that the next delta spans a single sync.
  last_ = m.now();
  if (!onFrame || step == 0) return;
  if (fps > 0) {
    const MachineTicks period = kTicksPerSecond / fps;
    if (nextTick_ == 0) nextTick_ = m.now();
    // A clock jump over several periods hands out the same screen once for each.
    while (m.now() >= nextTick_) {
      onFrame({step, index_++, 0, m.screen().bytes()});
      nextTick_ += period;
    }
  } else if (units_ > 0 && delta == units_ * m.costs().delayPass) {
    // The clock must have moved by exactly the pending delay; clearing units_ then keeps it from
    // counting twice.
    onFrame({step, index_++, units_, m.screen().bytes()});
    units_ = 0;
  }
}

ArtPass::ArtPass(const std::string& keys, int fps) {
  // The disk the build packed lies beside the program.
  const std::filesystem::path built = std::filesystem::path(YULORA_BINARY).parent_path() / "disk";
  for (const auto& e : std::filesystem::directory_iterator(built))
    std::filesystem::copy_file(e.path(), disk / e.path().filename().string());
  std::filesystem::create_directories(disk / "A");
  std::filesystem::copy_file(built / "X10C.HSL", disk / "A" / "X10C.HSL");
  MachineSetup setup;
  setup.disk = driveFolder(disk.path());
  setup.driveA = driveFolder(disk / "A");
  setup.printer = std::make_shared<DevicePrinter>(disk / "PRINTER.PRN");
  machine = std::make_unique<Machine>(setup, spy);
  machine->keyboard().setScript(parseKeyScript(keys));
  state = std::make_unique<ShowState>(*machine);
  state->scene.delays = &spy;
  spy.fps = fps;
}

void ArtPass::play(const std::function<void(const ArtFrame&)>& onFrame) {
  StartUp(*state);
  state->DelayCorrection = 0.0f;
  spy.onFrame = onFrame;
  for (int step = 1; step <= kShowSteps; ++step) {
    spy.step = step;
    spy.index_ = 0;
    spy.nextTick_ = 0;
    spy.units_ = 0;
    showSteps()[step - 1](*state);
  }
  // onFrame stays set, so step 0 is what stops the frames.
  spy.step = 0;
}

}  // namespace yulora::testing
