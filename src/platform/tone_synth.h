#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine_clock.h"
#include "platform/sound_queue.h"

namespace yulora {

// Turns the tone generator's schedule into samples: a square wave at each entry's frequency,
// as the speaker gives it. Sample i sounds at machine time i / sampleRate * speed.
class ToneSynth {
 public:
  ToneSynth(int sampleRate, double volume, double speed = 1.0);

  // Appends the samples up to machine time `until` (exclusive) to out.
  void renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                   std::vector<float>& out);
  std::int64_t samplesRendered() const { return next_; }
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  double volume_;
  double speed_;
  std::int64_t next_ = 0;  // next sample to render
  std::size_t entry_ = 0;  // first schedule entry that may still sound
  double phase_ = 0;
};

}  // namespace yulora
