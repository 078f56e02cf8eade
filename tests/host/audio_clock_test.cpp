// The window's audio clock against a simulated sound device: the program runs the machine
// clock in steps and sleeps to the wall clock, waking late under load; the device pulls blocks
// at its own pace, which may be off the wall clock's, while the program may stall.
#include "host/real_time/audio_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/real_time/device_queue.h"
#include "host/voice/square_waves.h"
#include "show/music_player.h"
#include "show/songs.h"
#include "support/test_machine.h"
#include "support/sound_tones.h"

namespace yulora {
namespace {

using testing::Tone;
using testing::tonesIn;

constexpr int kRate = 48'000;
constexpr int kBlock = 512;  // samples the device takes at a time
constexpr int kFade = 96;    // 2 ms

// The Mouse and Soldier song: its notes are the longest of the show, up to 1.5 s of tone. It
// starts after a moment of silence, as the show's songs do.
std::vector<SoundEntry> songSchedule() {
  testing::TestMachine t;
  RunSongSteps(*t.state, *songStepsByName("mouse-soldier"));
  std::vector<SoundEntry> schedule = t.sounds.entries;
  for (SoundEntry& e : schedule) e.start += 200;
  return schedule;
}

struct Device {
  const char* name;
  double pace;                 // device samples per wall-clock sample
  double stallAt;              // s of wall time when the program stops for 200 ms; < 0: never
  double lateWakeups;          // s: the most a sleep of the program overruns, under load
  double longestStep = 0.016;  // s: the longest the machine runs ahead before it waits
};

struct Playback {
  std::vector<float> voice;   // the voice as the machine made it, uncorrected
  std::vector<float> played;  // what the device played
  int dryRuns = 0;
  double target = 0;  // s: where the clock keeps the sound at the end, for the pictures
};

Playback simulate(const std::vector<SoundEntry>& schedule, const Device& d) {
  const MachineTicks end = soundTicksToMachine(schedule.back().start + schedule.back().ticks);
  const double endSeconds = toSeconds(end) + 0.5;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> workStep(0.001, d.longestStep), late(0.0, d.lateWakeups);

  SquareWaves synth(kRate, 0.5), reference(kRate, 0.5);
  const AudioClock::Marks marks = AudioClock::marksFor(kRate, kBlock);
  AudioClock clock(kRate, marks);
  DeviceQueue queue(kFade, marks.low);
  Playback run;
  reference.renderUntil(schedule, end + kTicksPerSecond / 2, run.voice);

  double wall = 0, machine = 0, nextPull = 0, lastFit = 0;
  bool stalled = false;
  auto devicePullsUntil = [&](double t) {
    for (; nextPull <= t; nextPull += kBlock / (kRate * d.pace)) {
      float block[kBlock];
      const int dry = queue.dryRuns();
      queue.pull(block);
      // As the sound card's feed does.
      if (queue.dryRuns() != dry) clock.afterStall();
      run.played.insert(run.played.end(), block, block + kBlock);
    }
  };
  std::vector<float> fresh;
  while (machine < endSeconds) {
    machine += workStep(random);
    // The sync: feed the device, then sleep until the wall clock reaches the machine's.
    devicePullsUntil(wall);
    fresh.clear();
    synth.renderUntil(schedule, static_cast<MachineTicks>(machine * kTicksPerSecond), fresh);
    // The machine has run on to the time it is about to wait for: that much is not lag yet.
    const int ahead = static_cast<int>(std::lround((machine - wall) * kRate));
    clock.fit(fresh, queue.size(), ahead, wall - lastFit);
    lastFit = wall;
    queue.push(fresh);
    if (wall < machine) wall = machine + late(random);
    if (d.stallAt >= 0 && !stalled && wall >= d.stallAt) {
      stalled = true;
      wall += 0.2;
    }
  }
  devicePullsUntil(wall);
  run.dryRuns = queue.dryRuns();
  run.target = clock.target() / double(kRate);
  return run;
}

// Where each tone plays whole, against where the machine sounded it: the lag in seconds, by
// the tone's machine time. A tone cut by the device running dry is left out.
std::map<double, double> lagsOfTones(const Playback& run, double pace) {
  const std::vector<Tone> made = tonesIn(run.voice), heard = tonesIn(run.played);
  std::map<double, double> lags;
  std::size_t j = 0;
  for (const Tone& m : made)
    for (std::size_t k = j; k < heard.size() && k < j + 4; ++k)
      if (std::equal(run.voice.begin() + m.begin, run.voice.begin() + m.end,
                     run.played.begin() + heard[k].begin, run.played.begin() + heard[k].end)) {
        const double machineTime = static_cast<double>(m.begin) / kRate;
        lags[machineTime] = heard[k].begin / (kRate * pace) - machineTime;
        j = k + 1;
        break;
      }
  return lags;
}

// How many rests between the tones the device played shorter than the voice has them.
int restsShortened(const Playback& run) {
  const std::vector<Tone> made = tonesIn(run.voice), heard = tonesIn(run.played);
  int shortened = 0;
  for (std::size_t i = 1; i < made.size() && i < heard.size(); ++i)
    if (heard[i].begin - heard[i - 1].end < made[i].begin - made[i - 1].end) ++shortened;
  return shortened;
}

// A tone's edge without a fade: from sound straight to silence or back.
int hardEdges(const std::vector<float>& x) {
  int edges = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    const bool fromSound = std::fabs(x[i - 1]) > 1e-3f && x[i] == 0.0f;
    const bool toSound = x[i - 1] == 0.0f && std::fabs(x[i]) > 1e-3f;
    if (fromSound || toSound) ++edges;
  }
  return edges;
}

TEST(AudioClock, TheDeviceSoundStaysInStepWithTheMachineAndNoToneOrRestIsTouched) {
  const std::vector<SoundEntry> schedule = songSchedule();
  // Steady: within one frame of the target lag. 3 % fast: the queue passes through the
  // target mid-note, and a 1.5 s note drifts 45 ms, so a tone may start up to about 25 ms
  // off. 3 % slow: nothing is dropped to pull it back, so the lag grows with the drift, and
  // no faster.
  struct Case {
    Device device;
    double spread;  // s: the most a tone may start off the target lag
    double growth;  // s a second of the song: how much later than that it may come
  };
  const Case cases[] = {
      {{"steady", 1.0, -1, 0.0}, 0.017, 0},
      {{"steady, loaded", 1.0, -1, 0.008}, 0.017, 0},
      {{"3 % fast, loaded", 1.03, -1, 0.008}, 0.035, 0},
      {{"3 % slow, loaded", 0.97, -1, 0.008}, 0.035, 0.03},
      // The show's paced delays: the machine runs up to 150 ms ahead, then waits for it.
      {{"long waits, loaded", 1.0, -1, 0.008, 0.150}, 0.017, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.name);
    const Playback run = simulate(schedule, c.device);
    EXPECT_EQ(run.dryRuns, 0);
    // Every tone plays whole and exactly as the voice made it: corrections stay in the rests,
    // and only ever lengthen one.
    const std::vector<Tone> made = tonesIn(run.voice), heard = tonesIn(run.played);
    ASSERT_EQ(heard.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
      ASSERT_TRUE(std::equal(run.voice.begin() + made[i].begin, run.voice.begin() + made[i].end,
                             run.played.begin() + heard[i].begin,
                             run.played.begin() + heard[i].end))
          << "tone " << i;
    EXPECT_EQ(restsShortened(run), 0);
    const std::map<double, double> lags = lagsOfTones(run, c.device.pace);
    ASSERT_EQ(lags.size(), made.size());
    const double target = 0.050, block = kBlock / double(kRate);
    for (const auto& [when, lag] : lags) {
      EXPECT_GE(lag, target - c.spread - block) << "tone at " << when << " s";
      EXPECT_LE(lag, target + c.spread + block + c.growth * when) << "tone at " << when << " s";
    }
  }
}

// Fault: the clock took a stall's lateness back out of the rests after it, hurrying the tune.
// The sound stays where the stall left it, and the clock says so to the pictures.
TEST(AudioClock, AStallFadesTheSoundOutAndInAndThePicturesFollowWhereItIsLeft) {
  const std::vector<SoundEntry> schedule = songSchedule();
  const Playback run = simulate(schedule, {"stall", 1.0, 10.0, 0.008});
  EXPECT_EQ(run.dryRuns, 1);
  EXPECT_EQ(hardEdges(run.played), 0);
  EXPECT_EQ(restsShortened(run), 0);
  const std::map<double, double> lags = lagsOfTones(run, 1.0);
  double worst = 0, worstAfter = 0;
  for (const auto& [when, lag] : lags) {
    worst = std::max(worst, lag);
    if (when > 12.0) worstAfter = std::max(worstAfter, std::fabs(lag - run.target));
  }
  EXPECT_GT(worst, 0.15);
  EXPECT_LT(worstAfter, 0.017 + kBlock / double(kRate));
}

// After a stall the sound is left where it is, so that the next stall finds a margin; it
// stays there through tones and silence alike, and nothing of either is taken out.
TEST(AudioClock, AfterAStallTheTargetStaysWhereTheSoundIs) {
  AudioClock clock(kRate, AudioClock::marksFor(kRate, kBlock));
  std::vector<float> fresh(4'800, 0.0f);
  clock.fit(fresh, 0, 4'800, 0.0);
  const int target = clock.target();
  ASSERT_EQ(clock.added(), target);
  clock.afterStall();
  // 100 ms later than the target.
  auto fitAt = [&](int lag, float value, double elapsed) {
    std::vector<float> x(4'800, value);
    clock.fit(x, lag, 4'800, elapsed);
    return x.size();
  };
  EXPECT_EQ(fitAt(target + 4'800, 0.5f, 0.1), 4'800u);
  EXPECT_EQ(clock.target(), target + 4'800);
  // Seconds of silence leave it too, the card playing as fast as it is fed.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(fitAt(target + 4'800, 0.0f, 0.1), 4'800u);
  EXPECT_EQ(clock.target(), target + 4'800);
  EXPECT_EQ(clock.added(), target);
}

// Fault: a sound server asked for its first sound a third of a second after the sound
// began, with a note sounding from the start. The clock pulled that lateness back in the
// rests of the next seconds, and every note after the first came early by up to all of it.
TEST(AudioClock, SoundThatStartsLateKeepsEveryNoteWhereTheFirstPutIt) {
  // Notes of 200 ms with rests of 100 ms, from the very start.
  std::vector<float> voice(6 * kRate, 0.0f);
  for (std::size_t i = 0; i < voice.size(); ++i)
    if (i % 14'400 < 9'600) voice[i] = 0.5f;
  auto onsets = [](const std::vector<float>& x) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] != 0.0f && (i == 0 || x[i - 1] == 0.0f)) at.push_back(i);
    return at;
  };
  // The card takes its first sound 0.3 s in, then a burst every 128 ms; the sound is made
  // 0.2 s ahead, and what the card holds plays at the sample rate from the first take.
  constexpr double kFirst = 0.3, kBurst = 0.128, kAhead = 0.2;
  AudioClock clock(kRate, AudioClock::marksFor(kRate, kBlock));
  std::vector<float> sent;
  std::size_t made = 0;
  for (double t = kFirst, last = kFirst; t + kAhead < 6.0; last = t, t += kBurst) {
    const auto until = static_cast<std::size_t>((t + kAhead) * kRate);
    std::vector<float> fresh(voice.begin() + static_cast<std::ptrdiff_t>(made),
                             voice.begin() + static_cast<std::ptrdiff_t>(until));
    made = until;
    const int queued = static_cast<int>(sent.size()) - static_cast<int>((t - kFirst) * kRate);
    clock.fit(fresh, queued, static_cast<int>(kAhead * kRate), t - last);
    sent.insert(sent.end(), fresh.begin(), fresh.end());
  }
  const std::vector<std::size_t> want = onsets(voice), got = onsets(sent);
  ASSERT_GE(got.size(), 15u);
  for (std::size_t k = 1; k < got.size(); ++k)
    EXPECT_EQ(got[k] - got[0], want[k] - want[0]) << "note " << k;
  // The pictures follow the sound where it is.
  EXPECT_GE(clock.target(), static_cast<int>((kFirst - 0.01) * kRate));
}

TEST(DeviceQueue, RunningDryFadesOutAndTheSoundComesBackWithAFadeIn) {
  DeviceQueue q(4, 6);
  float out[8];
  auto pull = [&] {
    q.pull(out);
    return std::vector<float>(out, out + 8);
  };
  q.push(std::vector<float>(20, 1.0f));
  std::vector<float> x = pull();  // starts with a fade in
  EXPECT_LT(x[0], 0.2f);
  EXPECT_TRUE(std::is_sorted(x.begin(), x.begin() + 4));
  EXPECT_EQ(std::vector<float>(x.begin() + 4, x.end()), std::vector<float>(4, 1.0f));
  EXPECT_EQ(pull(), std::vector<float>(8, 1.0f));  // 12 waiting: this pull and a fade
  x = pull();                                      // 4 waiting: they fade out
  EXPECT_GT(x[0], 0.8f);
  EXPECT_TRUE(std::is_sorted(x.begin(), x.begin() + 4, std::greater<float>()));
  EXPECT_LT(x[3], 0.2f);
  EXPECT_EQ(std::vector<float>(x.begin() + 4, x.end()), std::vector<float>(4, 0.0f));
  EXPECT_EQ(q.dryRuns(), 1);
  q.push(std::vector<float>(5, 1.0f));
  EXPECT_EQ(pull(), std::vector<float>(8, 0.0f));  // fewer than the 6 it waits for
  q.push(std::vector<float>(15, 1.0f));
  x = pull();
  EXPECT_LT(x[0], 0.2f);
  EXPECT_EQ(x[7], 1.0f);
  EXPECT_EQ(q.size(), 12);
}

}  // namespace
}  // namespace yulora
