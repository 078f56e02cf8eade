/*
 * Renders the schedule sample by sample, each call resuming where the last one stopped. Position,
 * current entry and phase persist between calls, so the schedule may only grow at its end.
 */
#include "platform/tone_synth.h"

#include <cmath>

namespace yulora {

ToneSynth::ToneSynth(int sampleRate, double volume, double speed)
    : rate_(sampleRate), volume_(volume), speed_(speed) {}

void ToneSynth::renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                            std::vector<float>& out) {
  const double ticksPerSample = kTicksPerSecond * speed_ / rate_;
  const std::int64_t last = static_cast<std::int64_t>(until / ticksPerSample);
  for (; next_ < last; ++next_) {
    const double soundTick = next_ * ticksPerSample / kTicksPerSoundTick;
    while (entry_ < schedule.size() && schedule[entry_].start + schedule[entry_].ticks <= soundTick)
      ++entry_;
    float v = 0;
    if (entry_ < schedule.size() && schedule[entry_].start <= soundTick &&
        schedule[entry_].frequency > 0) {
      phase_ += schedule[entry_].frequency / static_cast<double>(rate_);
      // Keeps the phase from 0 up to 1; it carries over between tones, so the wave does not
      // restart at each note.
      phase_ -= std::floor(phase_);
      v = static_cast<float>(phase_ < 0.5 ? volume_ : -volume_);
    }
    out.push_back(v);
  }
}

}  // namespace yulora
