#include "machine/sound_queue.h"

#include <gtest/gtest.h>

#include "core/drive_folder.h"
#include "host/headless_backend.h"
#include "host/record/sound_log.h"
#include "machine/machine.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

TEST(SoundQueue, EntriesFollowEachOtherAndAnEmptyQueueStartsAtTheNextTick) {
  SoundQueue q;
  EXPECT_EQ(q.push(0, 440, 100).start, 0);
  EXPECT_EQ(q.push(soundTicksToMachine(30), 0, 20).start, 100);  // behind the one sounding
  // The queue ran empty at 120; a push between ticks waits for the next one.
  const MachineTicks later = soundTicksToMachine(200) + 1;
  EXPECT_EQ(q.push(later, 880, 5).start, 201);
  EXPECT_EQ(q.endTime(), soundTicksToMachine(206));
}

TEST(SoundQueue, HoldsTwoHundredFiftySixWaitingBesidesTheOneSounding) {
  SoundQueue q;
  for (int i = 0; i < 257; ++i) {
    ASSERT_EQ(q.roomAt(0), 0) << i;
    q.push(0, 100, 10);
  }
  EXPECT_EQ(q.pending(0), 256);
  // Full: room comes when the oldest waiting entry (the second) starts.
  EXPECT_EQ(q.roomAt(0), soundTicksToMachine(10));
  EXPECT_EQ(q.roomAt(soundTicksToMachine(10) - 1), soundTicksToMachine(10));
  EXPECT_EQ(q.roomAt(soundTicksToMachine(10)), soundTicksToMachine(10));
  EXPECT_EQ(q.pending(soundTicksToMachine(10)), 255);
}

// Fault: every entry was kept for the whole run, so memory grew with every song.
TEST(SoundQueue, KeepsOnlyWhatIsStillToSound) {
  testing::TestMachine t;
  t.machine->setMusicForeground(false);
  for (int i = 0; i < 20'000; ++i) t.machine->queueNote(440 + i % 7, 3);
  EXPECT_EQ(t.sounds.entries.size(), 20'000u);
  EXPECT_LE(t.machine->sound().waiting().size(), std::size_t{kSoundQueueEntries});
  EXPECT_EQ(t.machine->sound().endTime(), soundTicksToMachine(t.sounds.entries.back().start + 3));
}

TEST(SoundQueue, TheBeepFollowsTheMusicMode) {
  testing::TestMachine t;
  t.machine->setMusicForeground(false);
  t.machine->queueSound(440, 300);
  t.machine->beep();
  EXPECT_EQ(t.machine->now(), 0);  // background: queued behind the note
  EXPECT_EQ(t.sounds.entries.back().start, 300);
  EXPECT_EQ(t.sounds.entries.back().frequency, 800);
  EXPECT_EQ(t.sounds.entries.back().ticks, 128);
  t.machine->setMusicForeground(true);
  t.machine->beep();  // foreground: waits for the first beep to end
  EXPECT_EQ(t.machine->now(), soundTicksToMachine(428));
  EXPECT_EQ(t.sounds.entries.back().start, 428);
}

TEST(SoundQueue, TheSoundLogHasEveryEntryInTicks) {
  testing::TempDir dir;
  HeadlessBackend backend;
  MachineSetup setup;
  setup.disk = driveFolder(dir.path());
  {
    SoundLog log(dir / "sound.log");
    Machine m(setup, backend);
    m.watch(log);
    m.queueSound(784, 76);
    m.queueSound(0, 10);
    m.advance(soundTicksToMachine(500));
    m.beep();
  }
  EXPECT_EQ(dir.read("sound.log"), "0 784 76\n76 0 10\n500 800 128\n");
}

}  // namespace
}  // namespace yulora
