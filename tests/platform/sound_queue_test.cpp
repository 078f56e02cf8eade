#include "platform/sound_queue.h"

#include <gtest/gtest.h>

namespace yulora {
namespace {

TEST(SoundQueue, EntriesFollowOneAnotherAndAnIdleQueueStartsAtTheNextTick) {
  SoundQueue q;
  const MachineTicks mid = 10 * kTicksPerSoundTick + 1;
  EXPECT_EQ(q.push(mid, 440, 5).start, 11);
  EXPECT_EQ(q.push(mid, 0, 3).start, 16);
  EXPECT_EQ(q.endTime(), soundTicksToMachine(19));
  // After the queue has run dry the next entry waits for the timer's next tick.
  EXPECT_EQ(q.push(soundTicksToMachine(30), 440, 1).start, 30);
}

TEST(SoundQueue, AFullQueueHasRoomWhenItsOldestWaitingEntryStarts) {
  SoundQueue q;
  for (int i = 0; i < kSoundQueueEntries + 1; ++i) q.push(0, 440, 2);
  // Entry 0 sounds from tick 0; 256 wait behind it.
  EXPECT_EQ(q.pending(0), kSoundQueueEntries);
  EXPECT_EQ(q.roomAt(0), soundTicksToMachine(2));
  EXPECT_EQ(q.roomAt(soundTicksToMachine(2)), soundTicksToMachine(2));
}

}  // namespace
}  // namespace yulora
