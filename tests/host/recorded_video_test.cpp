#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/options.h"
#include "host/decoded_video.h"
#include "host/headless_backend.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

constexpr int kFps = 30;
constexpr const char* kMessage = "MERRY/CHRISTMAS/TO ALL";

MachineTicks frameTime(long k) {
  return (static_cast<MachineTicks>(k) * kTicksPerSecond + kFps - 1) / kFps;
}

std::vector<std::uint8_t> indices(const ScreenMemory& screen) {
  std::vector<std::uint8_t> out(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) out[y * 320 + x] = static_cast<std::uint8_t>(screen.pixel(x, y));
  return out;
}

// The headless run the video must show: the screen as the clock reaches each wanted frame time
// of the show, and the sound schedule.
class HeadlessReference : public HeadlessBackend {
 public:
  explicit HeadlessReference(std::set<long> wanted) : wanted_(std::move(wanted)) {}
  void startRealTime(Machine& m) override {
    start = m.now();
    started_ = true;
  }
  void sync(Machine& m) override { look(m, m.now(), true); }
  void finish(Machine& m) override {
    end = std::max(m.now(), m.sound().endTime());
    look(m, end, false);
    schedule = m.sound().schedule();
  }

  MachineTicks start = 0, end = 0;
  std::map<long, std::vector<std::uint8_t>> screens;
  std::vector<SoundEntry> schedule;

 private:
  void look(Machine& m, MachineTicks until, bool inclusive) {
    if (!started_) return;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
      const MachineTicks t = start + frameTime(*it);
      if (inclusive ? t > until : t >= until) break;
      screens[*it] = indices(m.screen());
      it = wanted_.erase(it);
    }
  }
  std::set<long> wanted_;
  bool started_ = false;
};

// Lends a backend that outlives the run.
class Borrowed : public Backend {
 public:
  explicit Borrowed(Backend& b) : b_(b) {}
  void sync(Machine& m) override { b_.sync(m); }
  void noKey(Machine& m, std::string_view where) override { b_.noKey(m, where); }
  void startRealTime(Machine& m) override { b_.startRealTime(m); }
  void finish(Machine& m) override { b_.finish(m); }

 private:
  Backend& b_;
};

// One pass of the real show with a message, recorded once for all the tests below.
class RecordedVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    disk_ = new testing::TempDir;
    for (const auto& f : fs::directory_iterator(fs::path(YULORA_BINARY).parent_path() / "disk"))
      fs::copy_file(f.path(), *disk_ / f.path().filename().string());
    const fs::path out = *disk_ / "greeting.mp4";
    const std::string cmd = std::string(YULORA_BINARY) + " record " + out.string() + " --disk " +
                            disk_->path().string() + " --message '" + kMessage + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Two looks a second at the whole show, the last frame among them.
    std::set<long> wanted;
    for (long k = 0; k < 400 * kFps; k += kFps / 2) wanted.insert(k);
    ShowOptions o;
    o.disk = disk_->path();
    o.message = std::array<std::string, 3>{"MERRY", "CHRISTMAS", "TO ALL"};
    SessionSetup setup = showSession(o);
    const auto play = [&](Machine& m, Backend& b) { playShow(m, b, o); };
    setup.backend = [&] { return std::make_unique<Borrowed>(*reference_); };
    reference_ = new HeadlessReference(wanted);
    ASSERT_EQ(runSession(setup, play), 0);
    const long frames =
        static_cast<long>(std::ceil(toSeconds(reference_->end - reference_->start) * kFps - 1e-9));
    wanted.insert(frames - 1);
    delete reference_;
    reference_ = new HeadlessReference(wanted);
    ASSERT_EQ(runSession(setup, play), 0);

    video_ = new testing::DecodedVideo(testing::decodeVideo(out, kFps, wanted, kNormalPalette));
  }
  static void TearDownTestSuite() {
    delete video_;
    delete reference_;
    delete disk_;
  }
  double showSeconds() const { return toSeconds(reference_->end - reference_->start); }

  static testing::TempDir* disk_;
  static HeadlessReference* reference_;
  static testing::DecodedVideo* video_;
};

testing::TempDir* RecordedVideo::disk_ = nullptr;
HeadlessReference* RecordedVideo::reference_ = nullptr;
testing::DecodedVideo* RecordedVideo::video_ = nullptr;

TEST_F(RecordedVideo, IsH264AndAacAt1600By1200WithTheIndexFirst) {
  const testing::DecodedVideo& v = *video_;
  EXPECT_EQ(v.videoCodec, "h264");
  EXPECT_EQ(v.audioCodec, "aac");
  EXPECT_EQ(v.pixelFormat, "yuv420p");
  EXPECT_EQ(v.width, 1600);
  EXPECT_EQ(v.height, 1200);
  const auto at = [&](const char* box) {
    return std::find(v.topBoxes.begin(), v.topBoxes.end(), box) - v.topBoxes.begin();
  };
  EXPECT_LT(at("moov"), at("mdat"));
  EXPECT_FALSE(fs::exists(*disk_ / ".greeting.mp4.part"));
}

TEST_F(RecordedVideo, LastsTheShowsMachineTimeWithinOneFrame) {
  EXPECT_GT(showSeconds(), 120.0);
  EXPECT_NEAR(static_cast<double>(video_->frames) / kFps, showSeconds(), 1.0 / kFps);
  EXPECT_NEAR(video_->duration, showSeconds(), 1.0 / kFps);
}

TEST_F(RecordedVideo, FramesShowTheHeadlessScreenPixelForPixel) {
  ASSERT_FALSE(reference_->screens.empty());
  int compared = 0;
  for (const auto& [k, screen] : reference_->screens) {
    if (k >= video_->frames) continue;
    ASSERT_TRUE(video_->screens.count(k)) << "frame " << k;
    const auto& shown = video_->screens.at(k);
    long wrong = 0;
    int firstWrong = -1;
    for (int i = 0; i < 320 * 200; ++i)
      if (shown[i] != screen[i]) {
        ++wrong;
        if (firstWrong < 0) firstWrong = i;
      }
    EXPECT_EQ(wrong, 0) << "frame " << k << ": first at x " << firstWrong % 320 << ", y "
                        << firstWrong / 320 << ", colour " << int(shown[firstWrong]) << " for "
                        << int(screen[firstWrong]);
    ++compared;
  }
  EXPECT_GT(compared, 200);
  EXPECT_TRUE(video_->screens.count(video_->frames - 1));  // the finale's last frame
}

TEST_F(RecordedVideo, SoundLastsTheShowAndItsNotesStartOnTime) {
  const testing::DecodedVideo& v = *video_;
  ASSERT_EQ(v.soundRate, 48000);
  const double frame = v.soundRate / static_cast<double>(kFps);
  EXPECT_NEAR(static_cast<double>(v.sound.size()), showSeconds() * v.soundRate, frame);

  // Notes after a tenth of a second or more of silence: their first loud sample is found
  // where the schedule puts them.
  int checked = 0;
  MachineTicks silentSince = reference_->start;
  for (const SoundEntry& e : reference_->schedule) {
    const MachineTicks at = soundTicksToMachine(e.start);
    if (e.frequency == 0) continue;
    const bool afterSilence = at - silentSince >= kTicksPerSecond / 10;
    silentSince = soundTicksToMachine(e.start + e.ticks);
    if (!afterSilence || at < reference_->start) continue;
    const double expected = toSeconds(at - reference_->start) * v.soundRate;
    const long from = std::max(0L, static_cast<long>(expected - 2 * frame));
    const long to =
        std::min(static_cast<long>(v.sound.size()), static_cast<long>(expected + 2 * frame));
    long onset = -1;
    for (long i = from; i < to && onset < 0; ++i)
      if (std::fabs(v.sound[i]) > 0.02f) onset = i;
    EXPECT_NEAR(static_cast<double>(onset), expected, frame)
        << "note at " << expected / v.soundRate << " s";
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

}  // namespace
}  // namespace yulora
