/*
 * Renders sound schedules to WAV files and measures the bytes that come out, so that pitch,
 * length, level and speed are checked on the samples themselves. The song test runs the command
 * line and compares its audio with the sound log of the same run; two others hand schedules
 * straight to writeWavFile. Either way the file goes through readWav, and pitches are then found
 * by peakFrequency, which uses fft for a coarse search and strength for a fine one. Times are in
 * sound ticks of 2048/1193180 s, about 1.716 ms, and firstSample turns them into sample positions.
 */
#include "host/record/wav_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "machine/machine.h"
#include "show/songs.h"
#include "support/child_process.h"
#include "support/command_line.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Little-endian read, taking the highest byte first: 80 BB 00 00 gives 0xBB80, 48000. The cast to
// unsigned char keeps bytes above 7F from sign-extending into the higher bits.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Takes the layout to be a plain 44-byte header with the data chunk last, so both size fields must
// agree with the file's length. A mismatch is recorded without stopping the parse.
Wav readWav(const std::string& bytes) {
  Wav w;
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(le(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(bytes, 20, 2), 1u);  // PCM
  w.channels = static_cast<int>(le(bytes, 22, 2));
  w.rate = static_cast<int>(le(bytes, 24, 4));
  w.bits = static_cast<int>(le(bytes, 34, 2));
  EXPECT_EQ(bytes.substr(36, 4), "data");
  const std::uint32_t n = le(bytes, 40, 4);
  EXPECT_EQ(n + 44, bytes.size());
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    w.samples.push_back(static_cast<std::int16_t>(le(bytes, i, 2)));
  return w;
}

// One sound of the log, with start and length in sound ticks; frequency 0 is a rest.
struct Logged {
  std::int64_t start;
  int frequency, ticks;
};

// Reading stops at the first entry that does not parse as three integers, so the caller's check of
// the entry count also catches a malformed log.
std::vector<Logged> readLog(const std::string& text) {
  std::vector<Logged> out;
  std::istringstream in(text);
  for (Logged e; in >> e.start >> e.frequency >> e.ticks;) out.push_back(e);
  return out;
}

// The first sample at or after sound tick t at 48 kHz.
std::int64_t firstSample(std::int64_t tick) {
  // Integer division rounded up, so no floating-point error can move a boundary: tick 1 falls at
  // sample 82.39 and gives 83.
  return (tick * 2048 * 48000 + 1193180 - 1) / 1193180;
}

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Here j counts in bit-reversed order, and i < j swaps each pair once: with n = 8, 1 trades with
  // 4 and 3 with 6.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into one of len, which relies on the
  // reordering above.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const auto w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Strength of one frequency over a Hann-windowed note.
double strength(const std::vector<double>& x, double hz, int rate) {
  // The phasor turns backwards at hz, so a matching tone adds up in phase. The sum is not divided
  // by the length: compare results for the same x only.
  const auto step = std::polar(1.0, -2 * std::numbers::pi * hz / rate);
  std::complex<double> phasor = 1, sum = 0;
  for (double v : x) {
    sum += v * phasor;
    phasor *= step;
  }
  return std::abs(sum);
}

// The spectral peak of a note: the strongest bin of a zero-padded transform, then the top of
// that peak to a hundredth of a hertz.
double peakFrequency(const std::vector<std::int16_t>& s, std::int64_t from, std::int64_t to,
                     int rate) {
  // The window fades both ends of the note to zero, which keeps leakage from its edges away from
  // the peak.
  std::vector<double> x;
  const double n = static_cast<double>(to - from);
  for (std::int64_t i = from; i < to; ++i)
    x.push_back(s[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * (i - from) / n)));
  constexpr std::size_t kBins = 1 << 15;
  std::vector<std::complex<double>> spectrum(kBins);
  // A note longer than 32768 samples is cut for this coarse search, while strength below still
  // uses all of it.
  for (std::size_t i = 0; i < x.size() && i < kBins; ++i) spectrum[i] = x[i];
  fft(spectrum);
  // Starting at bin 1 leaves out the constant offset and keeps best - 1 from going negative.
  std::size_t best = 1;
  for (std::size_t k = 1; k < kBins / 2; ++k)
    if (std::abs(spectrum[k]) > std::abs(spectrum[best])) best = k;
  // At 48 kHz a bin is 1.465 Hz wide: 440 Hz lies nearest bin 300, so the search runs from 437.99
  // to 440.92 Hz.
  double lo = (best - 1.0) * rate / kBins, hi = (best + 1.0) * rate / kBins;
  // Golden-section search: each round drops the outer 38.2% on the weaker side, so about 12 rounds
  // narrow 2.93 Hz to 0.01. It needs a single peak between lo and hi.
  while (hi - lo > 0.01) {
    const double m1 = lo + (hi - lo) * 0.382, m2 = hi - (hi - lo) * 0.382;
    if (strength(x, m1, rate) < strength(x, m2, rate))
      lo = m1;
    else
      hi = m2;
  }
  return (lo + hi) / 2;
}

TEST(WavFile, TheSnowSongHasItsNotesAtTheirPitchesAndLengths) {
  testing::TempDir dir;
  const std::string wavPath = (dir / "snow.wav").string(), logPath = (dir / "snow.log").string();
  ASSERT_EQ(testing::runCommandLine("play --headless --speaker flat --song snow --wav " + wavPath +
                                    " --sound-log " + logPath),
            0);

  const auto log = readLog(dir.read("snow.log"));
  ASSERT_EQ(log.size(), 225u);  // the seven plays and the finishing rest
  const Wav wav = readWav(dir.read("snow.wav"));
  ASSERT_EQ(wav.rate, 48000);
  ASSERT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.bits, 16);
  const std::int64_t endTick = log.back().start + log.back().ticks;
  // Samples count from 0, so the first one at or after the end is also the number before it.
  ASSERT_EQ(static_cast<std::int64_t>(wav.samples.size()), firstSample(endTick));
  // About 37.6 s: the song and its closing rest, in step with the ticks.
  EXPECT_NEAR(wav.samples.size() / 48000.0, endTick * 2048.0 / 1193180.0, 1.0 / 48000);

  int notes = 0;
  for (const Logged& e : log) {
    const std::int64_t a = firstSample(e.start), b = firstSample(e.start + e.ticks);
    if (e.frequency == 0) {
      for (std::int64_t i = a; i < b; ++i) ASSERT_EQ(wav.samples[i], 0) << "rest at " << e.start;
      continue;
    }
    ++notes;
    // The tone sounds from its first sample to its last, give or take one.
    std::int64_t first = std::max<std::int64_t>(a - 2, 0);
    // The scan opens two samples outside the note on each side, so a tone that starts early or
    // ends late by two is seen and fails the limit of one.
    std::int64_t last = std::min<std::int64_t>(b + 1, std::ssize(wav.samples) - 1);
    while (wav.samples[first] == 0) ++first;
    while (wav.samples[last] == 0) --last;
    EXPECT_LE(std::abs(first - a), 1) << "note at " << e.start;
    EXPECT_LE(std::abs(last - (b - 1)), 1) << "note at " << e.start;
    EXPECT_NEAR(peakFrequency(wav.samples, a, b, wav.rate), e.frequency, 1.0)
        << "note at " << e.start;
  }
  EXPECT_EQ(notes, 109);  // 224 entries less six rests, each note a tone and a silence
}

// The integrated loudness of a WAV file by FFmpeg's EBU R128 meter, in LUFS.
double integratedLoudness(const std::string& path) {
  const std::string line =
      testing::runToEnd(testing::shellCommand("ffmpeg -hide_banner -nostats -i " + path +
                                              " -af ebur128 -f null - 2>&1 | grep -E '^ +I:' | "
                                              "tail -n 1"),
                        std::chrono::minutes(2))
          .standardOutput;
  // The pipeline leaves the last summary line, such as "I: -16.2 LUFS"; stod skips the blanks and
  // stops at the unit.
  return !line.empty() ? std::stod(line.substr(line.find(':') + 1)) : 0.0;
}

// Loudness follows the volume exactly (20 log10 of it), so one rendering at full volume shows
// both that nothing clips there and how loud the default is.
TEST(WavFile, AtFullVolumeNothingClipsAndTheDefaultPlaysAShowAtAboutMinus16Lufs) {
  const bool meter = testing::runShell("command -v ffmpeg >/dev/null 2>&1") == 0;
  testing::TestMachine t;
  RunSongSteps(*t.state, *songStepsByName("show"));
  for (SpeakerKind speaker : {SpeakerKind::Pc, SpeakerKind::Flat}) {
    SCOPED_TRACE(speaker == SpeakerKind::Pc ? "pc" : "flat");
    testing::TempDir dir;
    const std::string path = (dir / "show.wav").string();
    writeWavFile(t.sounds.entries, t.machine->sound().endTime(), {1.0, 1.0, speaker}, path);
    const Wav wav = readWav(dir.read("show.wav"));
    int peak = 0;
    for (std::int16_t v : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // A sample at the limit counts as clipped; the lower bound keeps a nearly silent rendering
    // from passing.
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 8000);
    if (meter) {
      EXPECT_NEAR(integratedLoudness(path) + 20 * std::log10(kDefaultVolume), -16.0, 0.5);
    }
  }
  // Skipping comes last so that the peak checks run without the meter too.
  if (!meter) GTEST_SKIP() << "ffmpeg is missing: loudness not measured";
}

TEST(WavFile, FollowsTheSpeedWithTheSamePitches) {
  // One A of 256 ticks (about 0.44 s), after a rest of as long.
  const std::vector<SoundEntry> schedule{{0, 0, 256}, {256, 440, 256}};
  const MachineTicks end = soundTicksToMachine(512);
  for (double speed : {1.0, 2.0, 0.5}) {
    testing::TempDir dir;
    writeWavFile(schedule, end, {0.5, speed, SpeakerKind::Flat}, (dir / "a.wav").string());
    const Wav wav = readWav(dir.read("a.wav"));
    // Speed divides the length: 0.879 s becomes 0.439 s at speed 2 and 1.758 s at 0.5.
    const double seconds = 512 * 2048.0 / 1'193'180 / speed;
    EXPECT_NEAR(std::ssize(wav.samples), seconds * wav.rate, 1) << speed;
    const std::int64_t half = std::ssize(wav.samples) / 2;
    // Two samples before the middle leaves room for rounding and must still be in the rest.
    EXPECT_EQ(wav.samples[half - 2], 0) << speed;
    EXPECT_NEAR(peakFrequency(wav.samples, half, std::ssize(wav.samples), wav.rate), 440, 1.0)
        << speed;
  }
}

// The parent directory does not exist, so opening the file fails whatever the user's permissions.
TEST(WavFile, AnUnwritablePathIsAnError) {
  testing::TempDir dir;
  EXPECT_THROW(writeWavFile({{0, 440, 10}}, soundTicksToMachine(10), {},
                            (dir / "missing" / "x.wav").string()),
               std::runtime_error);
}

}  // namespace
}  // namespace yulora
