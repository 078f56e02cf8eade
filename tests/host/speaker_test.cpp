#include "host/voice/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "host/voice/tone_synth.h"

namespace yulora {
namespace {

constexpr int kRate = 48'000;

// The level of a steady sine after the speaker, against its level before, in dB.
double gainAt(SpeakerKind kind, double hz) {
  Speaker speaker(kind, kRate, 1.0);
  std::vector<float> x(kRate);
  for (std::size_t i = 0; i < x.size(); ++i)
    x[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / kRate));
  speaker.process(x);
  double peak = 0;
  for (std::size_t i = x.size() / 2; i < x.size(); ++i)
    peak = std::max(peak, double(std::fabs(x[i])));
  return 20 * std::log10(peak / 0.5);
}

TEST(Speaker, ThePcSpeakerLosesTheDeepBassAndTheTopAndTheFlatOneNothing) {
  const double pcMid = gainAt(SpeakerKind::Pc, 1000), flatMid = gainAt(SpeakerKind::Flat, 1000);
  struct Case {
    double hz, low, high;  // dB against 1 kHz
  };
  // The corners, and an octave past each: 18 dB down, more near the top of the band.
  for (const Case& c : {Case{120, -4, -2}, Case{4300, -4, -2}, Case{60, -19, -17},
                        Case{8600, -22, -17}, Case{440, -0.5, 0.5}}) {
    const double pc = gainAt(SpeakerKind::Pc, c.hz) - pcMid;
    EXPECT_GE(pc, c.low) << c.hz << " Hz";
    EXPECT_LE(pc, c.high) << c.hz << " Hz";
    EXPECT_NEAR(gainAt(SpeakerKind::Flat, c.hz), flatMid, 0.01) << c.hz << " Hz";
  }
}

TEST(Speaker, NoMusicGoesPastFullScaleAtFullVolume) {
  // Every note the music language can give, short and long, then random runs of notes
  // back to back, where the ringing of one edge meets the next.
  std::vector<std::vector<SoundEntry>> schedules;
  const int octave6[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  auto note = [&](int octave, int semitone) {
    return (octave6[semitone] >> (6 - octave)) + ((octave6[semitone] << 1 >> (6 - octave)) & 1);
  };
  for (int o = 0; o <= 6; ++o)
    for (int s = 0; s < 12; ++s)
      for (int ticks : {3, 8, 40, o < 3 ? 120 : 40})
        schedules.push_back(
            {{1, note(o, s), ticks}, {1 + ticks, 0, 2}, {3 + ticks, note(o, s), ticks}});
  std::mt19937 random(3);
  for (int trial = 0; trial < 100; ++trial) {
    std::vector<SoundEntry> s;
    std::int64_t t = 1;
    for (int k = 0; k < 6; ++k) {
      const int ticks = 1 + static_cast<int>(random() % 60);
      s.push_back({t, note(random() % 4, random() % 12), ticks});
      t += ticks + static_cast<int>(random() % 3);
    }
    schedules.push_back(s);
  }
  for (SpeakerKind kind : {SpeakerKind::Pc, SpeakerKind::Flat}) {
    float peak = 0;
    for (const auto& s : schedules) {
      ToneSynth voice(kRate, {1.0, 1.0, kind});
      std::vector<float> x;
      voice.renderUntil(s, soundTicksToMachine(s.back().start + s.back().ticks + 200), x);
      for (float v : x) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.25f);
  }
}

}  // namespace
}  // namespace yulora
