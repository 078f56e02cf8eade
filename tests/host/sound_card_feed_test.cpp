// The sound card's own thread makes the voice from what the program handed over.
#include "host/real_time/sound_card_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace yulora {
namespace {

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

}  // namespace
}  // namespace yulora
