#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/speaker.h"
#include "platform/tone_synth.h"

namespace yulora {

// The volume a show plays at unless told otherwise: about -16 LUFS over a whole show, through
// either speaker.
inline constexpr double kDefaultVolume = 0.65;

struct VoiceSetup {
  double volume = kDefaultVolume;  // 0 to 1
  double speed = 1.0;              // machine seconds per second of sound
  SpeakerKind speaker = SpeakerKind::Pc;
};

// The machine's sound as every backend plays it: the tone generator's schedule rendered as
// band-limited square waves, then through the speaker.
class Voice {
 public:
  Voice(int sampleRate, const VoiceSetup& setup);

  // Appends the samples up to machine time `until`. `beforeSpeaker`, when given, sees the bare
  // tones first (silence exactly 0) and may add or drop samples of silence.
  void renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                   std::vector<float>& out,
                   const std::function<void(std::vector<float>&)>& beforeSpeaker = {});
  std::int64_t samplesRendered() const { return synth_.samplesRendered(); }
  int sampleRate() const { return synth_.sampleRate(); }

 private:
  ToneSynth synth_;
  Speaker speaker_;
  std::vector<float> bare_;
};

}  // namespace yulora
