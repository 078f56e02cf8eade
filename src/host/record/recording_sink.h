#pragma once

#include <span>

#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

// Where a recording goes: picture files, a video file. Frames come one per frame time, in
// order; the sound comes as mono samples at the sink's rate, in order, alongside.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  virtual void frame(const ScreenMemory& screen, const Palette& palette) = 0;
  virtual void sound(std::span<const float> samples) { (void)samples; }
  // Samples a second; 0 when the sink takes no sound.
  virtual int soundRate() const { return 0; }
};

}  // namespace yulora
