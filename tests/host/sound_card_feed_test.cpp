// The sound card's own thread makes the voice from what the program handed over.
#include "host/real_time/sound_card_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "host/real_time/real_time_clock.h"
#include "host/voice/tone_synth.h"
#include "support/sound_tones.h"

namespace yulora {
namespace {

using testing::Tone;
using testing::tonesIn;

constexpr int kRate = 48'000;
constexpr int kBlock = 1'024;

SoundCardFeed::Setup setup() {
  return {kRate, kBlock, 14'400, VoiceSetup{0.5, 1.0, SpeakerKind::Flat}};
}

// A card that takes a block every block's length, on time.
struct Card {
  SoundCardFeed& feed;
  double at = 0;
  std::vector<float> played;
  void playFor(double seconds) {
    for (const double end = at + seconds; at < end; at += double(kBlock) / kRate) {
      float block[kBlock];
      feed.fill(block, at);
      played.insert(played.end(), block, block + kBlock);
    }
  }
};

// Where the played sound is exactly silent, in runs of at least a millisecond, after `from`.
int silentRunsAfter(const std::vector<float>& x, std::size_t from) {
  int runs = 0;
  std::size_t quiet = 0;
  for (std::size_t i = from; i < x.size(); ++i) {
    quiet = x[i] == 0.0f ? quiet + 1 : 0;
    if (quiet == kRate / 1000) ++runs;
  }
  return runs;
}

TEST(SoundCardFeed, NothingSoundsBeforeRealTimeStarts) {
  SoundCardFeed feed(setup(), nullptr);
  feed.add({0, 440, 1000});
  feed.knownUntil(kTicksPerSecond);
  Card card{feed, 0, {}};
  card.playFor(1.0);
  EXPECT_TRUE(std::all_of(card.played.begin(), card.played.end(), [](float v) { return v == 0; }));
  EXPECT_TRUE(feed.settled());
}

// Fault: the voice was made on the program's thread, so a program kept from running for a
// quarter of a second left the card without sound in the middle of a long note.
TEST(SoundCardFeed, ALongNoteQueuedAheadSoundsWholeWhileTheProgramIsHeldUp) {
  SoundCardFeed feed(setup(), nullptr);
  Card card{feed, 0, {}};
  card.playFor(1.0);  // the card starts and settles
  // A 3 s note queued at the start; the program hands nothing more over after that.
  const std::int64_t start = machineToSoundTicksCeil(kTicksPerSecond / 10);
  feed.add({start, 440, static_cast<int>(3 * kTicksPerSecond / kTicksPerSoundTick)});
  feed.anchor(card.at, 0);
  feed.knownUntil(soundTicksToMachine(start) + 3 * kTicksPerSecond);
  const std::size_t from = card.played.size();
  card.playFor(3.0);
  // Once the note has begun it sounds on to the end of what was played.
  std::size_t first = from;
  while (first < card.played.size() && card.played[first] == 0.0f) ++first;
  ASSERT_LT(first, card.played.size());
  EXPECT_EQ(silentRunsAfter(card.played, first), 0);
}

// A card behind a desktop's sound server with its default settings, as one was seen to take
// its blocks: a few at once as it opens, then nothing until the server's sink first wakes
// (`firstWake` s later); from then on the sink wakes every 130 ms, up to `late` s late when
// the computer is busy, renders what will play until its next wake, and the card refills
// the stream's 170 ms behind that in one burst. What the card took plays in one piece from
// the sink's first wake: sample k at firstWake + k / rate.
struct ServerCard {
  double firstWake;
  double late;
  std::vector<float> took;

  void playUntil(SoundCardFeed& feed, double end) {
    constexpr double kPeriod = 0.13, kStream = 0.17;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wakeLate(0.0, late);
    takeUpTo(feed, 0.0, kStream * kRate);
    for (double wake = firstWake; wake < end; wake += kPeriod) {
      const double at = wake + wakeLate(random);
      takeUpTo(feed, at, (at + kPeriod - firstWake + kStream) * kRate);
    }
  }
  void takeUpTo(SoundCardFeed& feed, double at, double samples) {
    while (static_cast<double>(took.size() + kBlock) <= samples) {
      float block[kBlock];
      feed.fill(block, at);
      took.insert(took.end(), block, block + kBlock);
    }
  }
};

// The first song's shape: notes of 200 ms and rests of 74 ms, from 3 s into real time.
std::vector<SoundEntry> firstSong() {
  const std::int64_t note = 116, rest = 43, first = machineToSoundTicksCeil(3 * kTicksPerSecond);
  std::vector<SoundEntry> song;
  for (int i = 0; i < 24; ++i) {
    song.push_back({first + i * (note + rest), i % 2 ? 523 : 392, static_cast<int>(note)});
    song.push_back({first + i * (note + rest) + note, 0, static_cast<int>(rest)});
  }
  return song;
}

// A feed anchored as the card opens, with the whole song queued, so all of it is certain.
std::unique_ptr<SoundCardFeed> feedFor(const std::vector<SoundEntry>& song) {
  auto feed = std::make_unique<SoundCardFeed>(setup(), nullptr);
  feed->anchor(0.0, 0);
  for (const SoundEntry& e : song) feed->add(e);
  feed->knownUntil(soundTicksToMachine(song.back().start + song.back().ticks) +
                   2 * kTicksPerSecond);
  return feed;
}

// The tones the card took against the voice's own: each as long, and no rest shorter.
void expectTonesAndRestsWhole(const std::vector<SoundEntry>& song, const std::vector<float>& took) {
  ToneSynth voice(kRate, setup().voice);
  for (const SoundEntry& e : song) voice.add(e);
  std::vector<float> made;
  voice.renderUntil(soundTicksToMachine(song.back().start) + kTicksPerSecond, made);
  const std::vector<Tone> want = tonesIn(made), got = tonesIn(took);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].end - got[i].begin, want[i].end - want[i].begin) << "tone " << i;
    if (i > 0) {
      EXPECT_GE(got[i].begin - got[i - 1].end, want[i].begin - want[i - 1].end) << "rest " << i;
    }
  }
}

// Fault: behind a desktop's sound server with its default settings the clock took the
// server's bursts for a card that plays fast and shortened the first song's rests (74 ms
// came out 37 to 64), so the carol was hurried. These are the takes of such a card as it was
// seen, from the moment it opened, in bursts: at what second, how many blocks.
TEST(SoundCardFeed, TheTakesOfADesktopsSoundServerLeaveEveryRestWhole) {
  struct Take {
    double at;
    int blocks;
  };
  const Take takes[] = {
      {-0.000, 6}, {1.871, 15}, {2.132, 4},  {2.262, 7},  {2.393, 4},  {2.522, 6},  {2.652, 6},
      {2.782, 4},  {2.783, 2},  {2.913, 7},  {3.043, 6},  {3.173, 6},  {3.303, 6},  {3.434, 6},
      {3.564, 6},  {3.694, 6},  {3.824, 6},  {3.954, 6},  {4.084, 6},  {4.214, 7},  {4.345, 10},
      {4.475, 2},  {4.605, 6},  {4.735, 6},  {4.865, 6},  {4.995, 1},  {4.996, 5},  {5.126, 6},
      {5.256, 6},  {5.386, 6},  {5.516, 7},  {5.646, 6},  {5.777, 6},  {5.907, 6},  {6.037, 6},
      {6.167, 6},  {6.297, 6},  {6.427, 10}, {6.558, 2},  {6.688, 7},  {6.818, 6},  {6.948, 6},
      {7.078, 6},  {7.208, 2},  {7.209, 4},  {7.339, 6},  {7.469, 6},  {7.599, 11}, {7.729, 1},
      {7.859, 6},  {7.989, 7},  {8.120, 6},  {8.250, 6},  {8.380, 6},  {8.510, 6},  {8.640, 6},
      {8.770, 6},  {8.901, 6},  {9.031, 6},  {9.161, 6},  {9.291, 7},  {9.422, 6},  {9.552, 6},
      {9.682, 6},  {9.812, 6},  {9.942, 6},  {10.072, 6}, {10.203, 6}, {10.333, 6}, {10.463, 6},
      {10.593, 12}};
  const std::vector<SoundEntry> song = firstSong();
  const auto feed = feedFor(song);
  std::vector<float> took;
  for (const Take& t : takes)
    for (int i = 0; i < t.blocks; ++i) {
      float block[kBlock];
      feed->fill(block, t.at);
      took.insert(took.end(), block, block + kBlock);
    }
  expectTonesAndRestsWhole(song, took);
}

// The same server as a model, where it is known when the card plays what it took: late to
// wake at first, busy, or quick. The window shows each note's picture the feed's lag after the
// note's machine time; that must be when the note is heard.
TEST(SoundCardFeed, BehindABurstyServerThePicturesMeetTheirSound) {
  const std::vector<SoundEntry> song = firstSong();
  const MachineTicks end = soundTicksToMachine(song.back().start + song.back().ticks);
  struct Case {
    const char* name;
    ServerCard card;
  };
  for (Case c : {Case{"a server that wakes late at first", {1.6, 0.0, {}}},
                 Case{"a busy server", {0.3, 0.06, {}}},
                 Case{"a server that starts at once", {0.02, 0.0, {}}}}) {
    SCOPED_TRACE(c.name);
    const auto feed = feedFor(song);
    c.card.playUntil(*feed, toSeconds(end) + 0.5);
    expectTonesAndRestsWhole(song, c.card.took);
    const std::vector<Tone> got = tonesIn(c.card.took);
    ASSERT_EQ(got.size() * 2, song.size());
    const double lag = toSeconds(feed->lag());
    for (std::size_t i = 0; i < got.size(); ++i) {
      const double heard = c.card.firstWake + static_cast<double>(got[i].begin) / kRate;
      const double shown = toSeconds(soundTicksToMachine(song[2 * i].start)) + lag;
      EXPECT_NEAR(shown, heard, 0.040) << "note " << i;
    }
  }
}

// Fault: a process suspended in a rest, with nothing queued, woke with its card asking for
// sound before the program had picked up real time afresh. The card ran dry against the old
// anchor, that lateness was kept as the margin after a stall, and every picture after it came
// a second late.
TEST(SoundCardFeed, AfterASuspendedProcessPicksUpThePicturesKeepTheirLag) {
  SoundCardFeed feed(setup(), nullptr);
  Card card{feed, 0, {}};
  card.playFor(1.0);  // the card starts and settles
  RealTimeClock clock;
  clock.anchor(card.at, 0);
  feed.anchor(card.at, 0);
  auto runFor = [&](double seconds) {
    for (const double end = card.at + seconds; card.at < end;) {
      feed.knownUntil(clock.machineAt(card.at) + kTicksPerSecond / 60);
      card.playFor(0.016);
    }
  };
  runFor(3.0);
  const MachineTicks lag = feed.lag();
  // Three seconds when nothing ran; the card wakes first and asks for sound.
  const MachineTicks frozen = clock.machineAt(card.at);
  card.at += 3.0;
  card.playFor(0.1);
  ASSERT_TRUE(clock.pickUpIfBehind(frozen, card.at));
  feed.anchor(clock.anchorWall(), clock.anchorMachine());
  runFor(3.0);
  EXPECT_NEAR(toSeconds(feed.lag()), toSeconds(lag), 0.030);
}

}  // namespace
}  // namespace yulora
