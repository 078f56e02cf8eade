/*
 * Renders bare tones into a scratch buffer, shapes them there and appends the result to the
 * caller's samples.
 */
#include "host/voice/tone_synth.h"

namespace yulora {

ToneSynth::ToneSynth(int sampleRate, const VoiceSetup& setup)
    : waves_(sampleRate, setup.volume, setup.speed),
      speaker_(setup.speaker, sampleRate, SquareWaves::kPeak) {}

void ToneSynth::renderUntil(MachineTicks until, std::vector<float>& out,
                            const std::function<void(std::vector<float>&)>& beforeSpeaker) {
  bare_.clear();
  waves_.renderUntil(until, bare_);
  if (beforeSpeaker) beforeSpeaker(bare_);
  // Comes after the hook: silence that has been filtered may ring and no longer be exactly 0.
  speaker_.process(bare_);
  out.insert(out.end(), bare_.begin(), bare_.end());
}

}  // namespace yulora
