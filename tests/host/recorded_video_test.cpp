/*
 * Records one pass of the show with a message through the built program and checks the video
 * against the same show played headless in this process. While the child process records, two
 * headless runs collect screens at chosen frame times and the sound entries; the video is then
 * decoded at the same frame numbers. The checks read one shared Recording, so it has to be filled
 * first. Frame times and note positions are counted from the moment real time starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "app/exit_codes.h"
#include "app/options.h"
#include "app/page/title_picture.h"
#include "app/show_runner.h"
#include "app/show_session.h"
#include "host/decoded_video.h"
#include "host/headless_backend.h"
#include "machine/machine.h"
#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

constexpr int kFps = 30;
constexpr const char* kMessage = "MERRY/CHRISTMAS/TO ALL";

// Rounds up, so a frame's time is the first whole tick not earlier than k / kFps seconds. With
// 1000 ticks a second, frame 1 would be at (1000 + 29) / 30 = 34, not 33.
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
  // The sound can outlast the clock, so the later of the two ends the show. A frame that would
  // start exactly at the end is not part of it, hence the exclusive look.
  void finish(Machine& m) override {
    end = std::max(m.now(), m.sound().endTime());
    look(m, end, false);
  }
  void soundQueued(const SoundEntry& e) override { schedule.push_back(e); }

  MachineTicks start = 0, end = 0;
  std::map<long, std::vector<std::uint8_t>> screens;
  std::vector<SoundEntry> schedule;

 private:
  // The set is in rising order, so the loop stops at the first frame still to come. A frame is
  // erased once taken, so a later call cannot overwrite its screen; one call may give several
  // frames the same screen.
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
  void soundQueued(const SoundEntry& e) override { b_.soundQueued(e); }

 private:
  Backend& b_;
};

// One pass of the real show with a message: the video the program records, and the headless
// run it must show.
struct Recording {
  testing::TempDir disk;
  std::unique_ptr<HeadlessReference> reference;
  testing::DecodedVideo video;
  // Holds only after a headless run has finished, since startRealTime and finish set the two
  // times.
  double showSeconds() const { return toSeconds(reference->end - reference->start); }
};

void record(Recording& rec) {
  for (const auto& f : fs::directory_iterator(fs::path(YULORA_BINARY).parent_path() / "disk"))
    fs::copy_file(f.path(), rec.disk / f.path().filename().string());
  const fs::path out = rec.disk / "greeting.mp4";
  // The program records while the headless runs here take their looks.
  testing::ChildProcess recording({YULORA_BINARY, "record", out.string(), "--disk",
                                   rec.disk.path().string(), "--message", kMessage});

  // Two looks a second at the whole show; a first run finds the last frame, to look at too.
  std::set<long> wanted;
  // Steps of 15 frames up to 400 s; numbers past the show's end are never looked at.
  for (long k = 0; k < 400 * kFps; k += kFps / 2) wanted.insert(k);
  ShowOptions o;
  o.disk = rec.disk.path();
  o.message = Message{"MERRY", "CHRISTMAS", "TO ALL"};
  ShowSession run = showSession(o);
  SessionSetup& setup = run.setup;
  const auto play = [&](Machine& m, Backend& b) { playShow(m, b, run.options); };
  for (int run = 0; run < 2; ++run) {
    rec.reference = std::make_unique<HeadlessReference>(wanted);
    // The session is handed ownership of a backend, so it gets a forwarding wrapper and the
    // reference stays in rec to be read after the run.
    setup.backend = [&] { return std::make_unique<Borrowed>(*rec.reference); };
    ASSERT_EQ(exitCodeOf(runSession(setup, play)), 0);
    // The last frame is the last one to start before the end: a show of 10 s gives 300 - 1 = 299,
    // one of 10.01 s gives 301 - 1 = 300. Taking off 1e-9 keeps a rounding error just above 300
    // from counting as another frame.
    wanted.insert(static_cast<long>(std::ceil(rec.showSeconds() * kFps - 1e-9)) - 1);
  }
  ASSERT_TRUE(recording.waitFor(std::chrono::minutes(10)));
  ASSERT_TRUE(recording.exited() && recording.exitCode() == 0) << recording.standardError();
  rec.video = testing::decodeVideo(out, kFps, wanted, kNormalPalette);
}

void isH264AndAacAt1600By1200WithTheIndexFirst(const Recording& rec) {
  const testing::DecodedVideo& v = rec.video;
  EXPECT_EQ(v.videoCodec, "h264");
  EXPECT_EQ(v.audioCodec, "aac");
  EXPECT_EQ(v.pixelFormat, "yuv420p");
  EXPECT_EQ(v.width, 1600);
  EXPECT_EQ(v.height, 1200);
  const auto at = [&](const char* box) {
    // A box that is absent gets the list's size as its position, so a missing moov fails the
    // comparison below.
    return std::find(v.topBoxes.begin(), v.topBoxes.end(), box) - v.topBoxes.begin();
  };
  EXPECT_LT(at("moov"), at("mdat"));
  EXPECT_FALSE(fs::exists(rec.disk / ".greeting.mp4.part"));
}

void lastsTheShowsMachineTimeWithinOneFrame(const Recording& rec) {
  const double showSeconds = rec.showSeconds();
  EXPECT_GT(showSeconds, 120.0);
  EXPECT_NEAR(static_cast<double>(rec.video.frames) / kFps, showSeconds, 1.0 / kFps);
  EXPECT_NEAR(rec.video.duration, showSeconds, 1.0 / kFps);
}

void framesShowTheHeadlessScreenPixelForPixel(const Recording& rec) {
  ASSERT_FALSE(rec.reference->screens.empty());
  int compared = 0;
  for (const auto& [k, screen] : rec.reference->screens) {
    // Frame 0 is left out because the video opens on the title picture, which has its own check.
    if (k >= rec.video.frames || k == 0) continue;
    ASSERT_TRUE(rec.video.screens.count(k)) << "frame " << k;
    const auto& shown = rec.video.screens.at(k);
    long wrong = 0;
    int firstWrong = -1;
    for (int i = 0; i < 320 * 200; ++i)
      if (shown[i] != screen[i]) {
        ++wrong;
        if (firstWrong < 0) firstWrong = i;
      }
    // The message is built only on a mismatch, so firstWrong is a real index by then; 645 reads as
    // x 5, y 2.
    EXPECT_EQ(wrong, 0) << "frame " << k << ": first at x " << firstWrong % 320 << ", y "
                        << firstWrong / 320 << ", colour " << int(shown[firstWrong]) << " for "
                        << int(screen[firstWrong]);
    ++compared;
  }
  // Two looks a second over more than 120 s give about 240 screens, so this catches a comparison
  // that skipped most of them.
  EXPECT_GT(compared, 200);
  EXPECT_TRUE(rec.video.screens.count(rec.video.frames - 1));  // the finale's last frame
}

// What a player or a chat shows of the video before it plays: its first frame is the title
// picture, not the black screen start-up leaves, and it has a title.
void startsOnTheTitlePictureWithATitle(const Recording& rec) {
  ASSERT_TRUE(rec.video.screens.count(0));
  EXPECT_TRUE(rec.video.screens.at(0) == indices(titlePicture(rec.disk.path()).screen))
      << "the first frame is not the title picture";
  // The pipeline's status is grep's, which is 0 only if a whole line matches.
  EXPECT_EQ(testing::runShell("ffprobe -v error -show_entries format_tags=title -of "
                              "default=nw=1 " + (rec.disk / "greeting.mp4").string() +
                              " | grep -qx 'TAG:title=A holiday greeting'"),
            0);
}

void soundLastsTheShowAndItsNotesStartOnTime(const Recording& rec) {
  const testing::DecodedVideo& v = rec.video;
  const double showSeconds = rec.showSeconds();
  ASSERT_EQ(v.soundRate, 48000);
  const double frame = v.soundRate / static_cast<double>(kFps);
  EXPECT_NEAR(static_cast<double>(v.sound.size()), showSeconds * v.soundRate, frame);

  // Notes after a tenth of a second or more of silence: their first loud sample is found
  // where the schedule puts them.
  int checked = 0;
  MachineTicks silentSince = rec.reference->start;
  for (const SoundEntry& e : rec.reference->schedule) {
    const MachineTicks at = soundTicksToMachine(e.start);
    // Rests do not move silentSince, so rests in a row add up to one silence.
    if (e.frequency == 0) continue;
    const bool afterSilence = at - silentSince >= kTicksPerSecond / 10;
    // Updated before the skip below, so that a note left unchecked still ends the silence for the
    // next one.
    silentSince = soundTicksToMachine(e.start + e.ticks);
    if (!afterSilence || at < rec.reference->start) continue;
    const double expected = toSeconds(at - rec.reference->start) * v.soundRate;
    // The window reaches 2 frames, or 3200 samples, each way. That is less than the 4800 samples
    // of silence required, so the previous note's end stays outside it.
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

// One recording for all the checks: it takes a while.
TEST(RecordedVideo, OnePassWithAMessageMatchesTheHeadlessRun) {
  Recording rec;
  record(rec);
  // A fatal failure in record only returns from record, so the test must stop here itself before
  // reading a half-filled Recording.
  if (HasFatalFailure()) return;
  isH264AndAacAt1600By1200WithTheIndexFirst(rec);
  lastsTheShowsMachineTimeWithinOneFrame(rec);
  framesShowTheHeadlessScreenPixelForPixel(rec);
  startsOnTheTitlePictureWithATitle(rec);
  soundLastsTheShowAndItsNotesStartOnTime(rec);
}

}  // namespace
}  // namespace yulora
