#include "host/record/recording_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/voice/tone_synth.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Keeps the colour of pixel (0, 0) of each frame and every sample.
class KeepingSink : public RecordingSink {
 public:
  void frame(const ScreenMemory& screen, const Palette&) override {
    colours.push_back(screen.pixel(0, 0));
  }
  void sound(std::span<const float> s) override {
    samples.insert(samples.end(), s.begin(), s.end());
  }
  int soundRate() const override { return 8000; }

  std::vector<int> colours;
  std::vector<float> samples;
};

constexpr MachineTicks kTenth = kTicksPerSecond / 10;

TEST(RecordingBackend, FramesShowTheScreenAsTheClockReachesEachFrameTime) {
  KeepingSink sink;
  RecordingBackend recorder(sink, 10, VoiceSetup{0.5});
  Machine m(MachineSetup{}, recorder);
  m.screen().setPixel(0, 0, 2);
  m.advance(kTenth * 7 / 2);  // before the show: not recorded
  recorder.startRealTime(m);
  m.screen().setPixel(0, 0, 1);  // stands from frame 0 ...
  m.advance(kTenth * 2);         // ... through frame 2, whose time the clock reaches here
  m.screen().setPixel(0, 0, 2);  // gone before frame 3
  m.advance(kTenth / 2);
  m.screen().setPixel(0, 0, 3);
  m.advance(kTenth * 3 / 2);
  recorder.finish(m);
  EXPECT_EQ(sink.colours, (std::vector<int>{1, 1, 1, 3, 3}));
  EXPECT_EQ(sink.samples, std::vector<float>(3200, 0.0f));  // 0.4 s of silence
}

TEST(RecordingBackend, RunsOnUntilTheLastSoundHasPlayedWithTheVoicesOwnSamples) {
  KeepingSink sink;
  RecordingBackend recorder(sink, 10, VoiceSetup{0.5});
  Machine m(MachineSetup{}, recorder);
  testing::SoundHistory sounds;
  m.watch(sounds);
  m.advance(kTenth * 7 / 2);
  recorder.startRealTime(m);
  const MachineTicks start = m.now();
  m.queueSound(0, 100);
  m.queueSound(523, 483);  // the sound ends a little after 1 s into the show
  m.advance(kTenth * 3);
  recorder.finish(m);
  const MachineTicks end = m.sound().endTime();
  ASSERT_GT(end, start + kTicksPerSecond);
  EXPECT_EQ(sink.colours.size(), 11u);  // frames 0 to 10 start before the end

  ToneSynth voice(8000, 0.5);
  std::vector<float> whole;
  voice.renderUntil(sounds.entries, end, whole);
  const std::vector<float> shown(whole.begin() + voice.sampleAt(start), whole.end());
  EXPECT_EQ(sink.samples, shown);
  EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](float v) { return std::isnan(v); }), 0);
}

}  // namespace
}  // namespace yulora
