#include "host/voice/square_waves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace yulora {
namespace {

// The first sample at or after sound tick t at 48 kHz: t * 2048 * 48000 / 1193180, rounded up.
std::int64_t firstSample(std::int64_t tick) {
  const std::int64_t num = tick * 2048 * 48000;
  return (num + 1193180 - 1) / 1193180;
}

std::vector<SoundEntry> scheduleOf(const std::vector<std::pair<int, int>>& tones) {
  std::vector<SoundEntry> out;
  std::int64_t at = 0;
  for (auto [hz, ticks] : tones) {
    out.push_back({at, hz, ticks});
    at += ticks;
  }
  return out;
}

// The strength of one frequency in a stretch of samples, Hann-windowed.
double strength(const std::vector<float>& x, std::int64_t from, std::int64_t to, double hz,
                int rate = 48000) {
  const double w = 2 * std::numbers::pi * hz / rate;
  double re = 0, im = 0;
  const double n = static_cast<double>(to - from);
  for (std::int64_t i = from; i < to; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i - from) / n);
    re += x[i] * hann * std::cos(w * i);
    im += x[i] * hann * std::sin(w * i);
  }
  return std::hypot(re, im) / n;
}

TEST(SquareWaves, EveryEntryCoversExactlyItsSamplesWithoutDrift) {
  // Two minutes of short notes and silences of every length from 1 tick up.
  std::vector<std::pair<int, int>> tones;
  const int pitches[] = {784, 659, 699, 1976, 466, 7902};
  for (int i = 0; tones.size() < 2000; ++i) {
    tones.push_back({pitches[i % 6], 1 + (i * 37) % 120});
    tones.push_back({0, 1 + (i * 11) % 30});
  }
  const auto schedule = scheduleOf(tones);
  const std::int64_t endTick = schedule.back().start + schedule.back().ticks;
  SquareWaves synth(48000, 0.5);
  std::vector<float> x;
  synth.renderUntil(schedule, soundTicksToMachine(endTick), x);
  ASSERT_EQ(static_cast<std::int64_t>(x.size()), firstSample(endTick));
  for (const SoundEntry& e : schedule) {
    const std::int64_t a = firstSample(e.start), b = firstSample(e.start + e.ticks);
    if (e.frequency == 0) {
      for (std::int64_t i = a; i < b; ++i) ASSERT_EQ(x[i], 0.0f) << "silence at " << e.start;
    } else {
      ASSERT_NE(x[a], 0.0f) << e.start;
      ASSERT_NE(x[b - 1], 0.0f) << e.start;
    }
  }
}

TEST(SquareWaves, TonesLateInALongRunStillStartOnTheirSamples) {
  // Tones an odd number of ticks apart, the last more than half an hour in; rendered a few
  // seconds at a time as the window does.
  std::vector<SoundEntry> schedule;
  for (std::int64_t k = 1; k <= 8; ++k) schedule.push_back({k * 150'001, 659, 101});
  SquareWaves synth(48000, 0.5);
  std::vector<float> x;
  for (const SoundEntry& e : schedule) {
    const MachineTicks before = soundTicksToMachine(e.start - 1);
    while (synth.samplesRendered() < firstSample(e.start - 1)) {
      x.clear();
      synth.renderUntil(schedule,
                        std::min(before, synth.samplesRendered() * (kTicksPerSecond / 48'000 + 1) +
                                             5 * kTicksPerSecond),
                        x);
    }
    const std::int64_t base = synth.samplesRendered();
    x.clear();
    synth.renderUntil(schedule, soundTicksToMachine(e.start + e.ticks + 1), x);
    const std::int64_t a = firstSample(e.start) - base;
    const std::int64_t b = firstSample(e.start + e.ticks) - base;
    ASSERT_GT(a, 0);
    ASSERT_LT(b, static_cast<std::int64_t>(x.size()));
    EXPECT_EQ(x[a - 1], 0.0f) << e.start;
    EXPECT_NE(x[a], 0.0f) << e.start;
    EXPECT_NE(x[b - 1], 0.0f) << e.start;
    EXPECT_EQ(x[b], 0.0f) << e.start;
  }
}

TEST(SquareWaves, RenderingInPiecesGivesTheSameSamples) {
  const auto schedule = scheduleOf({{784, 76}, {0, 10}, {659, 76}, {0, 10}, {1976, 200}});
  const MachineTicks end = soundTicksToMachine(372);
  SquareWaves whole(48000, 0.3), pieces(48000, 0.3);
  std::vector<float> a, b;
  whole.renderUntil(schedule, end, a);
  // The window feeds the card in small steps, and the schedule grows as it goes.
  std::vector<SoundEntry> growing;
  for (MachineTicks t = 0; t < end; t += 1'234'567) {
    while (growing.size() < schedule.size() &&
           soundTicksToMachine(schedule[growing.size()].start) <= t + 1'234'567)
      growing.push_back(schedule[growing.size()]);
    pieces.renderUntil(growing, std::min(end, t + 1'234'567), b);
  }
  EXPECT_EQ(a, b);
}

TEST(SquareWaves, NoNoteOfTheLanguageReachesFullScale) {
  const int top[] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  std::vector<std::pair<int, int>> tones = {{800, 128}};
  for (int octave = 0; octave <= 6; ++octave)
    for (int hz : top) {
      const int shift = 6 - octave;
      tones.push_back({shift ? (hz >> shift) + ((hz >> (shift - 1)) & 1) : hz, 120});
    }
  for (int rate : {48000, 44100, 22050}) {
    SquareWaves synth(rate, 1.0);
    std::vector<float> x;
    synth.renderUntil(scheduleOf(tones), soundTicksToMachine(128 + 84 * 120), x);
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 0.99f) << rate;
    EXPECT_GT(peak, 0.6f) << rate;
  }
}

TEST(SquareWaves, HighNotesDoNotAlias) {
  // B in octave 6: a naive square folds its 5th, 7th and 11th harmonics back to 8490, 7314
  // and 9078 Hz.
  SquareWaves synth(48000, 0.5);
  std::vector<float> x;
  synth.renderUntil(scheduleOf({{7902, 600}}), soundTicksToMachine(600), x);
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  const double fundamental = strength(x, 0, n, 7902);
  EXPECT_GT(fundamental, 0.1);
  for (double alias : {8490.0, 7314.0, 9078.0, 4000.0})
    EXPECT_LT(strength(x, 0, n, alias), fundamental * 1e-3) << alias;
  // A low note keeps its odd harmonics at 1/k.
  SquareWaves low(48000, 0.5);
  std::vector<float> y;
  low.renderUntil(scheduleOf({{466, 600}}), soundTicksToMachine(600), y);
  const std::int64_t m = static_cast<std::int64_t>(y.size());
  EXPECT_NEAR(strength(y, 0, m, 3 * 466) / strength(y, 0, m, 466), 1.0 / 3, 0.01);
  EXPECT_LT(strength(y, 0, m, 2 * 466), strength(y, 0, m, 466) * 1e-3);
}

TEST(SquareWaves, TonesFadeInAndOutWithinAFewMilliseconds) {
  const auto schedule = scheduleOf({{0, 20}, {784, 300}, {0, 20}});
  SquareWaves synth(48000, 1.0);
  std::vector<float> x;
  synth.renderUntil(schedule, soundTicksToMachine(340), x);
  const std::int64_t a = firstSample(20), b = firstSample(320);
  EXPECT_LT(std::abs(x[a]), 0.01f);
  EXPECT_LT(std::abs(x[b - 1]), 0.01f);
  // Full strength 3 ms in and up to 3 ms before the end.
  auto peakIn = [&](std::int64_t from, std::int64_t to) {
    float p = 0;
    for (std::int64_t i = from; i < to; ++i) p = std::max(p, std::abs(x[i]));
    return p;
  };
  const float steady = peakIn(a + 1000, b - 1000);
  EXPECT_GT(peakIn(a + 144, a + 300), 0.95f * steady);
  EXPECT_GT(peakIn(b - 300, b - 144), 0.95f * steady);
  // The first and last millisecond rise and fall smoothly: no step larger than the wave's own.
  float steepest = 0;
  for (std::int64_t i = a + 1000; i < b - 1000; ++i)
    steepest = std::max(steepest, std::abs(x[i + 1] - x[i]));
  for (std::int64_t i = a - 1; i < a + 48; ++i) EXPECT_LE(std::abs(x[i + 1] - x[i]), steepest);
  for (std::int64_t i = b - 48; i < b; ++i) EXPECT_LE(std::abs(x[i + 1] - x[i]), steepest);
}

TEST(SquareWaves, SpeedScalesTheTimeButNotThePitch) {
  const auto schedule = scheduleOf({{880, 1000}});
  SquareWaves synth(48000, 0.5, 2.0);
  std::vector<float> x;
  synth.renderUntil(schedule, soundTicksToMachine(1000), x);
  EXPECT_NEAR(static_cast<double>(x.size()), firstSample(1000) / 2.0, 1.0);
  const std::int64_t n = static_cast<std::int64_t>(x.size());
  EXPECT_GT(strength(x, 0, n, 880), 10 * strength(x, 0, n, 1000));
  EXPECT_GT(strength(x, 0, n, 880), 10 * strength(x, 0, n, 440));
}

// A backend that starts late skips what has sounded, rests and tones alike, and takes the
// sound up from there.
TEST(SquareWaves, SkippingPastWholeEntriesStartsAtTheSkipWithTheEntriesStillToSound) {
  const auto schedule = scheduleOf({{0, 100}, {440, 50}, {0, 30}, {880, 40}});
  for (std::int64_t skipTick : {0, 120, 150, 179, 220, 400}) {
    SquareWaves waves(48'000, 0.5);
    for (const SoundEntry& e : schedule) waves.add(e);
    waves.skipTo(soundTicksToMachine(skipTick));
    std::vector<float> x;
    waves.renderUntil(soundTicksToMachine(440), x);
    ASSERT_EQ(std::ssize(x), firstSample(440) - firstSample(skipTick)) << skipTick;
    // The 880 Hz tone of ticks 180 to 220 sounds whole when the skip comes before it.
    if (skipTick <= 180) {
      const std::int64_t from = firstSample(185) - firstSample(skipTick);
      EXPECT_GT(strength(x, from, from + 1000, 880), 0.05) << skipTick;
    }
  }
}

}  // namespace
}  // namespace yulora
