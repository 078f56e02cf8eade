/*
 * Chains synth, optional hook and speaker over one reused scratch buffer, then appends the result
 * to the caller's samples.
 */
#include "host/voice.h"

#include <span>

namespace yulora {

Voice::Voice(int sampleRate, const VoiceSetup& setup)
    : synth_(sampleRate, setup.volume, setup.speed),
      speaker_(setup.speaker, sampleRate, ToneSynth::kPeak) {}

void Voice::renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                        std::vector<float>& out,
                        const std::function<void(std::vector<float>&)>& beforeSpeaker) {
  bare_.clear();
  synth_.renderUntil(schedule, until, bare_);
  // Runs before the speaker, so samples added or dropped here shape what the speaker processes.
  if (beforeSpeaker) beforeSpeaker(bare_);
  speaker_.process(bare_);
  out.insert(out.end(), bare_.begin(), bare_.end());
}

}  // namespace yulora
