#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/voice/speaker.h"
#include "host/voice/square_waves.h"

namespace yulora {

// The volume the show plays at unless told otherwise: about -16 LUFS over a whole show,
// through either speaker.
inline constexpr double kDefaultVolume = 0.65;

struct VoiceSetup {
  double volume = kDefaultVolume;  // 0 to 1; nothing clips at 1
  double speed = 1.0;              // machine seconds per second of sound
  SpeakerKind speaker = SpeakerKind::Pc;
};

// The machine's voice, as every backend plays it: the tone generator's schedule rendered as
// band-limited square waves (SquareWaves), then through the speaker. Sample i sounds at
// machine time i / sampleRate * speed.
class ToneSynth {
 public:
  ToneSynth(int sampleRate, const VoiceSetup& setup);
  ToneSynth(int sampleRate, double volume, double speed = 1.0,
            SpeakerKind speaker = SpeakerKind::Pc)
      : ToneSynth(sampleRate, VoiceSetup{volume, speed, speaker}) {}

  // Takes an entry as the tone queue gives it; entries come in the order they sound.
  void add(const SoundEntry& entry) { waves_.add(entry); }
  // Appends the samples up to machine time `until` (exclusive); entries that start before
  // `until` must already be added. `beforeSpeaker`, when given, sees the bare tones first
  // (silence exactly 0) and may add or drop samples of silence.
  void renderUntil(MachineTicks until, std::vector<float>& out,
                   const std::function<void(std::vector<float>&)>& beforeSpeaker = {});
  // The same for a whole schedule that only grows: its entries not yet taken are added first.
  void renderUntil(const std::vector<SoundEntry>& schedule, MachineTicks until,
                   std::vector<float>& out) {
    waves_.addNew(schedule);
    renderUntil(until, out);
  }
  // Nothing is rendered before machine time t: what would have sounded earlier is skipped.
  void skipTo(MachineTicks t) { waves_.skipTo(t); }
  std::int64_t samplesRendered() const { return waves_.samplesRendered(); }
  int sampleRate() const { return waves_.sampleRate(); }
  // The first sample at or after machine time t.
  std::int64_t sampleAt(MachineTicks t) const { return waves_.sampleAt(t); }

 private:
  SquareWaves waves_;
  Speaker speaker_;
  std::vector<float> bare_;
};

}  // namespace yulora
