// The note-by-note comparison the sound measurements rest on, on a recording made up here:
// what it must report when a device ran dry in the middle of a song.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;

struct Song {
  std::vector<float> samples;
  std::vector<std::size_t> starts;
};

// Forty notes of uneven lengths and pitches, each faded in and out, with rests between.
Song song() {
  const int lengths[] = {150, 100, 250, 120, 200, 90, 180};
  const int rests[] = {60, 80, 50, 70};
  Song song;
  std::vector<float>& out = song.samples;
  out.assign(kRate / 10, 0.0f);
  for (int n = 0; n < 40; ++n) {
    song.starts.push_back(out.size());
    const int samples = lengths[n % 7] * kRate / 1000;
    const double pitch = 300.0 + 37.0 * (n % 11);
    for (int i = 0; i < samples; ++i) {
      const double fade = std::min({1.0, i / 96.0, (samples - i) / 96.0});
      out.push_back(
          static_cast<float>(0.5 * fade * std::sin(2 * std::numbers::pi * pitch * i / kRate)));
    }
    out.insert(out.end(), rests[n % 4] * kRate / 1000, 0.0f);
  }
  return song;
}

void writeWav(const fs::path& path, const std::vector<float>& x) {
  std::ofstream f(path, std::ios::binary);
  const auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto data = static_cast<std::uint32_t>(x.size() * 2);
  f << "RIFF";
  put(36 + data, 4);
  f << "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
  f << "data";
  put(data, 4);
  for (float v : x) put(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)), 2);
}

void writeFloats(const fs::path& path, const std::vector<float>& x) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(x.data()), static_cast<std::streamsize>(x.size() * 4));
}

TEST(SoundComparison, ADeviceThatRanDryShowsAsOneStepNotAsLostNotes) {
  if (testing::runShell("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "NumPy is missing";
  const Song made = song();
  const std::vector<float>& show = made.samples;
  struct Case {
    const char* what;
    int dryMs;  // silence at the device in the middle of the 20th note, 0 for none
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"played as made", 0, 0, "min +0 ms, max +0 ms"},
      {"a short break", 30, 1, "step of +30 ms"},
      {"longer than a note lies from where it is due", 150, 1, "step of +150 ms"},
      {"most of a second", 700, 1, "step of +700 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir tmp;
    // The device starts a third of a second late, and may run dry once.
    std::vector<float> played(kRate / 3, 0.0f);
    played.insert(played.end(), show.begin(), show.end());
    if (c.dryMs > 0) {
      const std::size_t at = kRate / 3 + made.starts[19] + kRate / 50;
      played.insert(played.begin() + static_cast<std::ptrdiff_t>(at), c.dryMs * kRate / 1000, 0.0f);
    }
    writeWav(tmp / "show.wav", show);
    writeFloats(tmp / "played.f32", played);
    const testing::Finished run = testing::runToEnd(
        {"/usr/bin/python3",
         (fs::path(YULORA_SOURCE_DIR) / "tools/audio/compare_sound.py").string(),
         (tmp / "show.wav").string(), (tmp / "played.f32").string(), "--check", "40"},
        testing::RunOptions{});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    // Every note is found, the ones after the break where they came.
    EXPECT_NE(run.output.find("40 notes of 40 found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace yulora
