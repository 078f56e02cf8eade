/*
 * Checks the playing of music strings at three levels: the arithmetic for a note's frequency and
 * ticks, the parsing of a string, and the entries and waits it causes on a simulated machine.
 * Tests play strings through a TestMachine's state, whose music settings carry over from one call
 * to the next, and read back the entries recorded in its sounds. Entry starts count sound ticks
 * while the clock counts machine ticks, so comparisons convert between them.
 */
#include "show/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

struct Tone {
  int frequency;
  int ticks;
  bool operator==(const Tone&) const = default;
};

// Leaves out the start times and begins at entry `from`, so a test can skip what its earlier
// strings queued. A frequency of 0 is a silence.
std::vector<Tone> tones(const testing::TestMachine& t, std::size_t from = 0) {
  std::vector<Tone> out;
  const auto& sch = t.sounds.entries;
  for (std::size_t i = from; i < sch.size(); ++i) out.push_back({sch[i].frequency, sch[i].ticks});
  return out;
}

TEST(MusicPlayer, FrequenciesHalveFromTheTopOctaveRoundingHalvesUp) {
  struct Case {
    int octave, semitone, hz;
  } cases[] = {
      {6, 10, 7040}, {4, 10, 1760}, {3, 10, 880},  // A
      {2, 11, 466},                                // B-flat: 7459 / 16 = 466.19
      {3, 6, 699},                                 // F: 5588 / 8 = 698.5 rounds up
      {3, 5, 659},                                 // E: 5274 / 8 = 659.25
      {4, 9, 1661},                                // G#: 6645 / 4 = 1661.25
      {4, 12, 1976},                               // B: 7902 / 4 = 1975.5 rounds up
      {0, 1, 65},                                  // C: 4186 / 64 = 65.4
      {0, 12, 123},                                // B: 7902 / 64 = 123.47
  };
  for (const Case& c : cases)
    EXPECT_EQ(noteFrequency(c.octave, c.semitone), c.hz) << c.octave << " " << c.semitone;
}

TEST(MusicPlayer, DurationsTakeEachDotInTurn) {
  EXPECT_EQ(noteTicks(200, 8, 0), 87);
  EXPECT_EQ(noteTicks(120, 4, 0), 290);  // 139264 / 480 = 290.13
  EXPECT_EQ(noteTicks(32, 1, 0), 4352);
  // Fractions of a tick are cut off, not rounded: 139264 / (255 x 64) = 8.53 gives 8.
  EXPECT_EQ(noteTicks(255, 64, 0), 8);
  // "E...." at tempo 180, an eighth: 96, then 144, 216, 324, 486.
  const int dotted[] = {96, 144, 216, 324, 486};
  for (int dots = 0; dots <= 4; ++dots) EXPECT_EQ(noteTicks(180, 8, dots), dotted[dots]);
  // Two dots round at each step: 9/4 of 87 would be 195.
  EXPECT_EQ(noteTicks(200, 8, 2), 195);
}

TEST(MusicPlayer, NormalAndStaccatoSplitANote) {
  testing::TestMachine t;
  PlayMusic(*t.state, "MBT200L8C");
  // Tone and silence are each cut to whole ticks, 7/8 of 87 = 76.1 and 1/8 = 10.9, so the pair
  // lasts 86 ticks and one is lost.
  EXPECT_EQ(tones(t), (std::vector<Tone>{{1047, 76}, {0, 10}}));
  PlayMusic(*t.state, "MSC");
  // Staccato splits 3/4 to 1/4: 65.25 and 21.75 of 87 ticks become 65 and 21.
  EXPECT_EQ(tones(t, 2), (std::vector<Tone>{{1047, 65}, {0, 21}}));
  // Staccato stays on: nothing in the language turns it off.
  PlayMusic(*t.state, "T180L8E....");
  EXPECT_EQ(tones(t, 4), (std::vector<Tone>{{1319, 364}, {0, 121}}));
}

TEST(MusicPlayer, RestsAreOneSilenceAndZeroLengthRestsPlayNothing) {
  testing::TestMachine t;
  PlayMusic(*t.state, "MBT120P4.P0P0..P64");
  // The dotted quarter is 290 x 3/2 = 435 ticks; both zero-length rests vanish, dots or not; the
  // last is 139264 / 7680 = 18.1.
  EXPECT_EQ(tones(t), (std::vector<Tone>{{0, 435}, {0, 18}}));
}

TEST(MusicPlayer, ShortNotesKeepATickOfToneAndDropAnEmptySilence) {
  // The shortest note of the language: T255 L64 is 8 ticks; normal: 7 + 1.
  testing::TestMachine t;
  PlayMusic(*t.state, "MBT255L64C");
  EXPECT_EQ(tones(t), (std::vector<Tone>{{1047, 7}, {0, 1}}));
}

TEST(MusicPlayer, SyntaxSkipsBlanksAndSemicolonsAndIgnoresCase) {
  testing::TestMachine a, b;
  PlayMusic(*a.state, "MBT150O3L8DG.L16GL4GA");
  PlayMusic(*b.state, " mb t150; o3 l8 d g. l16 g;l4 g a ;");
  EXPECT_EQ(tones(a), tones(b));
  // Two empty lists would also compare equal, so this makes sure that something was played.
  EXPECT_FALSE(tones(a).empty());
}

TEST(MusicPlayer, SharpsAndFlatsNameTheSameSemitones) {
  testing::TestMachine a, b;
  PlayMusic(*a.state, "MBO4C#D#F#G#A#");
  PlayMusic(*b.state, "MBO4D-E-G-A-B-");
  EXPECT_EQ(tones(a), tones(b));
  testing::TestMachine c;
  PlayMusic(*c.state, "MBO4C+");
  EXPECT_EQ(tones(c)[0].frequency, noteFrequency(4, 2));
}

TEST(MusicPlayer, StateCarriesFromStringToString) {
  testing::TestMachine t;
  PlayMusic(*t.state, "MBT176O5L24C");
  PlayMusic(*t.state, "O4L8FL16FO5L16CO4L8G");
  EXPECT_EQ(t.state->music.octave, 4);
  EXPECT_EQ(t.state->music.tempo, 176);
  EXPECT_EQ(t.state->music.defaultLength, 8);
  // A fragment naming no octave, tempo or length plays with what the last one left.
  PlayMusic(*t.state, "F");
  // The last entry is the note's silence, so the tone is the one before it: 7/8 of 98 is 85.75,
  // cut to 85.
  EXPECT_EQ(tones(t).end()[-2], (Tone{1397, 85}));  // 139264 / 1408 = 98.9
}

TEST(MusicPlayer, EmptyStringPlaysNothing) {
  testing::TestMachine t;
  PlayMusic(*t.state, "");
  PlayMusic(*t.state, " ; ");
  EXPECT_TRUE(t.sounds.entries.empty());
  EXPECT_EQ(t.machine->now(), 0);
}

TEST(MusicPlayer, BadStringsFailBeforeAnythingPlays) {
  // Most of these sit just outside a limit: lengths run to 64, octaves to 6, tempos from 32 to
  // 255. A rest needs its number, and B#, E+, C- and F- are refused although they would name a
  // neighbouring white key.
  const char* bad[] = {"X",  "L0", "L65", "O7", "T31", "T256", "P",       "P65",
                       "B#", "E+", "C-",  "F-", "MX",  "C65",  "L123456", "M"};
  for (const char* s : bad) {
    testing::TestMachine t;
    // The valid notes come first, so an empty sound record shows that the whole string is checked
    // before its first note is queued.
    EXPECT_THROW(PlayMusic(*t.state, std::string("MBCDE") + s), MusicError) << s;
    EXPECT_TRUE(t.sounds.entries.empty()) << s;
  }
  try {
    parseMusic("CD?E");
    FAIL();
  } catch (const MusicError& e) {
    // Positions count from 0, so the third character is 2.
    EXPECT_EQ(e.position(), 2u);
  }
}

TEST(MusicPlayer, ManyDotsAreHeldAtTheLongestEntry) {
  // Without the limit the seventh dot would already pass it: 49572 x 3/2 = 74358.
  EXPECT_EQ(noteTicks(32, 1, 200), 65535);
}

// The waits, all on the machine clock.

TEST(MusicPlayer, FinishingMusicWithNothingQueuedStartsAtOnce) {
  testing::TestMachine t;
  t.machine->advance(kTicksPerSoundTick * 10);
  PlayMusic(*t.state, "MFP8");
  EXPECT_EQ(t.machine->now(), kTicksPerSoundTick * 10);
  ASSERT_EQ(t.sounds.entries.size(), 1u);
  EXPECT_EQ(t.sounds.entries[0].start, 10);
  EXPECT_EQ(t.sounds.entries[0].ticks, 145);  // 139264 / 960
}

TEST(MusicPlayer, FinishingMusicWaitsForEverythingQueued) {
  testing::TestMachine t;
  PlayMusic(*t.state, "MBT200L8CDE");  // 3 x (76 + 10) ticks
  EXPECT_EQ(t.machine->now(), 0);      // background: returns at once
  t.machine->advance(kTicksPerSoundTick * 50);
  PlayMusic(*t.state, "MFP8");
  // The rest must wait for its own start, behind 3 x 86 = 258 ticks of notes. The 50 ticks already
  // gone are part of that time, not added to it.
  EXPECT_EQ(t.machine->now(), soundTicksToMachine(258));
  EXPECT_EQ(t.sounds.entries.back().start, 258);
  EXPECT_EQ(t.sounds.entries.back().ticks, 87);
  EXPECT_TRUE(t.machine->musicForeground());
}

TEST(MusicPlayer, ForegroundReturnsWhenTheLastEntryHasStarted) {
  testing::TestMachine t;
  PlayMusic(*t.state, "MFT120L4CD");  // 290 ticks: tone 253, silence 36 (1 tick lost)
  const auto& sch = t.sounds.entries;
  ASSERT_EQ(sch.size(), 4u);
  EXPECT_EQ(sch[3].start, 253 + 36 + 253);
  // The wait ends at tick 542, when the closing silence starts, not when it ends 36 ticks later.
  // That leaves the caller a little time to queue more without a gap.
  EXPECT_EQ(t.machine->now(), soundTicksToMachine(sch[3].start));
}

TEST(MusicPlayer, AFullQueueStallsThePlayUntilTheOldestEntryStarts) {
  testing::TestMachine t;
  std::string many = "MBT255L64";
  for (int i = 0; i < 300; ++i) many += "P";  // needs a number
  // The failed string queues nothing, so the same machine still starts the next one at time 0.
  EXPECT_THROW(PlayMusic(*t.state, many), MusicError);
  many = "MBT255";
  for (int i = 0; i < 300; ++i) many += "P64";  // 300 rests of 8 ticks
  PlayMusic(*t.state, many);
  const auto& sch = t.sounds.entries;
  ASSERT_EQ(sch.size(), 300u);
  // The stall holds up only the caller: the rests still follow each other without a gap.
  for (std::size_t i = 0; i < sch.size(); ++i) EXPECT_EQ(sch[i].start, 8 * std::int64_t(i));
  // The one sounding has left the queue: entry 256 still finds room at time 0, entry 257
  // waits for entry 1 to start, and the last (299) for entry 43.
  EXPECT_EQ(t.machine->now(), soundTicksToMachine(43 * 8));
  // At tick 344 entry 43 has just started, which leaves entries 44 to 299 pending: 256, the full
  // queue.
  EXPECT_EQ(t.machine->sound().pending(t.machine->now()), 256);
}

TEST(MusicPlayer, ModeCommandsSetTheMachinesMusicMode) {
  testing::TestMachine t;
  EXPECT_TRUE(t.machine->musicForeground());  // the mode at start
  // A string with a mode command and no notes still changes the mode.
  PlayMusic(*t.state, "MB");
  EXPECT_FALSE(t.machine->musicForeground());
  PlayMusic(*t.state, "MF");
  EXPECT_TRUE(t.machine->musicForeground());
}

}  // namespace
}  // namespace yulora
