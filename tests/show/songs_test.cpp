/*
 * Plays the show's songs on a test machine and compares the recorded sound entries and the clock
 * with a small interpreter written here and with a table of worked-out sums. The play lists in
 * kShowOrder are cut up by split and turned into music text by textOf; scheduleOf brings the
 * recording into the form of the model's list. Octave, tempo, note length, articulation and queued
 * entries carry over from play to play, so results depend on the order of the plays.
 */
#include "show/songs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "show/music_player.h"
#include "show/scene_script.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// One stretch of sound: start and length in sound ticks, with frequency 0 for silence.
struct Entry {
  std::int64_t start;
  int frequency;
  int ticks;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.start << " " << e.frequency << " " << e.ticks << "}";
}

// A second reading of the music language, kept apart from the player: tokens by regular
// expression, pitches and durations in floating point, and the queue as a list whose entries
// follow each other without gaps (no time passes between plays here).
class Model {
 public:
  std::vector<Entry> entries;
  std::int64_t now = 0;  // sound ticks; the waits land on entry boundaries

  void play(const std::string& s) {
    // Groups 1 to 4 belong to a note, 5 and 6 to a rest, then 7 to L, 8 to O, 9 to T and 10 to M.
    // The branches below tell tokens apart by the group that matched, so an added group shifts
    // their numbers.
    static const std::regex token(
        R"(([A-G])([#+-]?)(\d*)(\.*)|P(\d+)(\.*)|L(\d+)|O(\d)|T(\d+)|M([BFS]))");
    std::size_t at = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), token); it != std::sregex_iterator();
         ++it) {
      const std::smatch& m = *it;
      // The iterator searches forward and would silently skip text it can't read, so each match
      // has to begin where the last one ended. A failed assertion leaves play, not the calling
      // test.
      ASSERT_EQ(static_cast<std::size_t>(m.position()), at) << s;
      at += m.length();
      if (m[1].matched) {
        static const std::string names[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                            "F#", "G",  "G#", "A",  "A#", "B"};
        static const double top[] = {4186, 4435, 4699, 4978, 5274, 5588,
                                     5920, 6272, 6645, 7040, 7459, 7902};
        int index = 0;
        while (names[index] != m[1].str()) ++index;
        if (m[2] == "#" || m[2] == "+") ++index;
        if (m[2] == "-") --index;
        // The table holds octave 6 and each octave lower halves it, with halves rounded up: G in
        // octave 3 is 6272 / 8 = 784, B in octave 4 is 1975.5 and becomes 1976.
        const double hz = std::floor(top[index] / std::pow(2.0, 6 - octave_) + 0.5);
        const int n = m[3].length() ? std::stoi(m[3]) : length_;
        const double d = duration(n, m[4].length());
        const double toneShare = staccato_ ? 0.75 : 0.875;
        // Tone and silence are rounded down separately, so a tick can get lost: 87 ticks give 76 +
        // 10 normally and 65 + 21 in staccato. The tone keeps at least one tick, while a silence
        // of 0 is dropped by queue.
        queue(static_cast<int>(hz), std::max(1.0, std::floor(d * toneShare)));
        queue(0, std::floor(d * (1 - toneShare)));
      } else if (m[5].matched) {
        const int n = std::stoi(m[5]);
        // P0 queues nothing, and the condition keeps 0 out of the divisor in duration. A rest is a
        // single entry, not split as a note is.
        if (n > 0) queue(0, duration(n, m[6].length()));
      } else if (m[7].matched) {
        length_ = std::stoi(m[7]);
      } else if (m[8].matched) {
        octave_ = std::stoi(m[8]);
      } else if (m[9].matched) {
        tempo_ = std::stoi(m[9]);
      } else if (m[10] == "B") {
        foreground_ = false;
      } else if (m[10] == "F") {
        foreground_ = true;
      } else {
        // What is left is MS. No token here turns staccato off again, so it holds for the rest of
        // the model's life.
        staccato_ = true;
      }
    }
    ASSERT_EQ(at, s.size()) << s;
  }

 private:
  // Rounds down after the division and again after each dot: at T200 an eighth is 139264 / 1600 =
  // 87 ticks, dotted 130, double dotted 195.
  double duration(int n, std::size_t dots) const {
    double d = std::floor(139264.0 / (tempo_ * n));
    for (std::size_t i = 0; i < dots; ++i) d = std::floor(d * 1.5);
    return d;
  }
  std::int64_t end() const {
    return entries.empty() ? 0 : entries.back().start + entries.back().ticks;
  }
  // Moves now first if the play has to wait, then appends. In foreground the wait lasts until the
  // queued entries have finished, so play returns as its last entry starts, not when that entry
  // ends.
  void queue(int hz, double ticks) {
    if (ticks <= 0) return;
    if (foreground_) {
      now = std::max(now, end());
    } else {
      // Entries not yet started; with 256 of them, wait for the oldest to start.
      std::size_t waiting = 0;
      for (const Entry& e : entries) waiting += e.start > now;
      // This leaves 255 entries waiting and room for one more. As the very first entry starts at
      // once, 257 fit from an idle start before a play stalls.
      if (waiting >= 256) now = entries[entries.size() - 256].start;
    }
    entries.push_back({end(), hz, static_cast<int>(ticks)});
  }

  // These have to equal the music state of a new machine, or the first plays would already differ.
  // Calls of play don't reset them.
  int octave_ = 4, tempo_ = 120, length_ = 4;
  bool staccato_ = false, foreground_ = true;
};

// The song slots as the scenes play them, one cycle of the show, in show order; F is the
// finishing music.
const std::vector<std::pair<Song, std::string>> kShowOrder = {
    {Song::Snow, "1+2;3;4+5;6+7;8+9;1;2+3;F"},
    {Song::Gifts, "1+2+3;4;5;6;7+8;F"},
    {Song::MouseSoldier, "1+2;3+4;5;6;7;8;9;10;11;F"},
    {Song::X07C, "1+2;3;4;5+6;7+8;9;10;F"},
    {Song::X08C, "1+2;3;4+5;6+7+8+9;F"},
    {Song::X09C, "1+2;3+4;5;6+7;8+9;10;11;F"},
    {Song::Snow, "1+2;3;4+5;6+7;8+9;1;2;3"},  // the reprise runs on into the finale
    {Song::Snow, "1+2+3;F"},                  // the finale
};

std::vector<std::string> split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  for (std::string p; std::getline(in, p, by);) parts.push_back(p);
  return parts;
}

// Slots count from 1 and songTexts from 0, hence the - 1. "2+3" becomes one string and so one
// play. F needs no song text: it is a foreground eighth rest, which holds the caller until the
// music before it has ended.
std::string textOf(Song song, const std::string& play) {
  if (play == "F") return "MFP8";
  std::string text;
  for (const std::string& slot : split(play, '+')) text += songTexts(song)[std::stoi(slot) - 1];
  return text;
}

// A test notes the size of the recording before a play and passes it as from to get the new
// entries alone. Their starts stay absolute.
std::vector<Entry> scheduleOf(const testing::TestMachine& t, std::size_t from = 0) {
  std::vector<Entry> out;
  const auto& sch = t.sounds.entries;
  for (std::size_t i = from; i < sch.size(); ++i)
    out.push_back({sch[i].start, sch[i].frequency, sch[i].ticks});
  return out;
}

TEST(Songs, TheShowsPlaysMatchAnIndependentModelEntryForEntry) {
  testing::TestMachine t;
  Model model;
  const auto steps = songStepsByName("show");
  ASSERT_TRUE(steps);
  // Two cycles: the second one starts with staccato on.
  for (int cycle = 1; cycle <= 2; ++cycle) {
    RunSongSteps(*t.state, *steps);
    for (const auto& [song, plays] : kShowOrder)
      for (const std::string& play : split(plays, ';')) model.play(textOf(song, play));
    // The clock moves when a play has to wait, so equal times mean that the waits add up to the
    // same length.
    EXPECT_EQ(t.machine->now(), soundTicksToMachine(model.now)) << "cycle " << cycle;
  }
  const auto played = scheduleOf(t);
  ASSERT_EQ(played.size(), model.entries.size());
  for (std::size_t i = 0; i < played.size(); ++i)
    ASSERT_EQ(played[i], model.entries[i]) << "entry " << i;
}

// Checking the clock after each play points to the one where a wait first differs, which a total
// for the cycle can't do.
TEST(Songs, EachPlayStallsJustAsTheModelDoes) {
  testing::TestMachine t;
  Model model;
  for (const auto& [song, plays] : kShowOrder) {
    StoreSong(t.state->music, song);
    for (const std::string& play : split(plays, ';')) {
      const std::string text = textOf(song, play);
      PlayMusic(*t.state, text);
      model.play(text);
      ASSERT_EQ(t.machine->now(), soundTicksToMachine(model.now)) << text;
    }
  }
  EXPECT_EQ(scheduleOf(t), model.entries);
}

// Entries, ticks and the sum of frequency x ticks of every play of the first cycle, worked
// out from the song texts on their own: a check on every fragment's text.
struct Print {
  int entries;
  int ticks;
  // Silence adds nothing here but does count in ticks, so the finishing music after the first song
  // is {1, 87, 0}: an eighth rest at T200.
  long long weighted;
  bool operator==(const Print&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Print& p) {
  return os << "{" << p.entries << ", " << p.ticks << ", " << p.weighted << "}";
}

TEST(Songs, EveryPlayOfTheFirstCycleHasItsExpectedNotes) {
  // One row for each line of kShowOrder, one sum for each of its plays. The first and seventh rows
  // begin with the same texts, but by the seventh staccato is on: tones are shorter, and the
  // weighted sum falls from 2045616 to 1751286.
  const std::vector<std::vector<Print>> expected = {
      {{38, 2852, 2045616},
       {18, 2690, 1094315},
       {38, 2852, 2045616},
       {33, 4073, 2500695},
       {41, 3808, 3299236},
       {20, 1469, 1139696},
       {36, 4073, 2000235},
       {1, 87, 0}},
      {{49, 4392, 3199547},
       {13, 1390, 889221},
       {18, 1499, 1505246},
       {16, 1386, 1182834},
       {29, 2776, 1985097},
       {1, 116, 0}},
      {{20, 960, 968544},
       {41, 4681, 4357033},
       {19, 1978, 761024},
       {17, 1205, 1069256},
       {17, 2314, 1501613},
       {23, 1445, 1254620},
       {25, 1733, 1677464},
       {19, 960, 686736},
       {6, 770, 605166},
       {1, 96, 0}},
      {{38, 1452, 2457151},
       {18, 579, 714570},
       {16, 531, 657219},
       {34, 1209, 1935539},
       {36, 1354, 1870060},
       {16, 531, 657219},
       {15, 630, 611345},
       {1, 98, 0}},
      {{40, 1180, 1458848},
       {20, 1700, 1276574},
       {41, 2043, 1684061},
       {70, 4050, 3717997},
       {1, 89, 0}},
      {{32, 1944, 1001776},
       {22, 1043, 482679},
       {10, 598, 313441},
       {20, 1197, 695204},
       {38, 2396, 1654209},
       {18, 1198, 954029},
       {12, 1202, 647632},
       {1, 75, 0}},
      {{38, 2854, 1751286},
       {18, 2691, 937225},
       {38, 2854, 1751286},
       {33, 4075, 2140930},
       {41, 3808, 2822595},
       {20, 1470, 975787},
       {18, 1384, 775499},
       {18, 2691, 937225}},
      {{56, 5545, 2688511}, {1, 87, 0}},
  };
  // One machine serves the whole table, because later rows need the articulation and octave that
  // earlier plays left.
  testing::TestMachine t;
  ASSERT_EQ(expected.size(), kShowOrder.size());
  for (std::size_t scene = 0; scene < kShowOrder.size(); ++scene) {
    const auto plays = split(kShowOrder[scene].second, ';');
    ASSERT_EQ(plays.size(), expected[scene].size());
    for (std::size_t p = 0; p < plays.size(); ++p) {
      const std::size_t before = t.sounds.entries.size();
      PlayMusic(*t.state, textOf(kShowOrder[scene].first, plays[p]));
      Print got{0, 0, 0};
      for (const Entry& e : scheduleOf(t, before)) {
        ++got.entries;
        got.ticks += e.ticks;
        got.weighted += static_cast<long long>(e.frequency) * e.ticks;
      }
      EXPECT_EQ(got, expected[scene][p]) << "scene " << scene << " play " << plays[p];
    }
  }
}

TEST(Songs, SnowSceneQueues224EntriesOverItsSevenPlays) {
  testing::TestMachine t;
  auto steps = songSteps(SongScene::Snow);
  steps.pop_back();  // without the finishing music
  RunSongSteps(*t.state, steps);
  const auto played = scheduleOf(t);
  ASSERT_EQ(played.size(), 224u);
  const std::int64_t ticks = played.back().start + played.back().ticks;
  // The entries run from 0 without gaps, so the end of the last one is the length of all seven
  // plays: 21817 ticks, or about 37.45, just within the tolerance.
  EXPECT_NEAR(ticks * 2048.0 / 1193180.0, 37.4, 0.05);
  EXPECT_EQ(t.machine->now(), 0);  // fewer than the queue holds: no stall
  // Normal articulation in the first cycle: the opening G is 76 + 10 ticks.
  EXPECT_EQ(played[0], (Entry{0, 784, 76}));
  EXPECT_EQ(played[1], (Entry{76, 0, 10}));
}

// The first X08C fragment names no octave, so its pitches rest on the one left behind: in octave
// 4, F is 5588 / 4 = 1397. Each note takes two entries, so even indexes are tones and odd ones
// silences.
TEST(Songs, X08CStartsInTheOctaveTheX07CSongLeft) {
  testing::TestMachine t;
  RunSongSteps(*t.state, *songStepsByName("town"));
  EXPECT_EQ(t.state->music.octave, 4);
  const std::size_t before = t.sounds.entries.size();
  StoreSong(t.state->music, Song::X08C);
  PlaySlots(*t.state, {1});
  const auto played = scheduleOf(t, before);
  // "MBMST195L64FG#L8B": staccato sixty-fourths of 11 ticks, an eighth of 89.
  ASSERT_GE(played.size(), 6u);
  EXPECT_EQ(played[0].frequency, 1397);
  EXPECT_EQ(played[0].ticks, 8);
  EXPECT_EQ(played[1].ticks, 2);
  EXPECT_EQ(played[2].frequency, 1661);
  EXPECT_EQ(played[4].frequency, 1976);
  EXPECT_EQ(played[4].ticks, 66);
  EXPECT_EQ(played[5].ticks, 22);
}

TEST(Songs, StaccatoStaysOnIntoTheSecondCycle) {
  testing::TestMachine t;
  RunSongSteps(*t.state, *songStepsByName("show"));
  EXPECT_TRUE(t.state->music.staccato);
  const std::size_t before = t.sounds.entries.size();
  RunSongSteps(*t.state, songSteps(SongScene::Snow));
  const auto played = scheduleOf(t, before);
  // The snow song's opening G, T200 L8 = 87 ticks, now 65 + 21.
  EXPECT_EQ(played[0].frequency, 784);
  EXPECT_EQ(played[0].ticks, 65);
  EXPECT_EQ(played[1].ticks, 21);
}

// The machine is kept across steps, since a play needs the texts that an earlier step stored. The
// 70 entries come from slots 6 to 9 of X08C, joined in one play.
TEST(Songs, TheLargestSinglePlayQueues70Entries) {
  std::size_t largest = 0;
  testing::TestMachine t;
  for (SongScene scene : showSongScenes())
    for (const SongStep& step : songSteps(scene)) {
      const std::size_t before = t.sounds.entries.size();
      RunSongSteps(*t.state, {step});
      largest = std::max(largest, t.sounds.entries.size() - before);
    }
  EXPECT_EQ(largest, 70u);
}

// Steps that aren't plays run on both machines, so both hold the same slots. Equal results show
// that no token runs across a join and that the state kept between plays bridges the fragments.
TEST(Songs, JoinedFragmentsPlayLikeTheirTextsOneAfterTheOther) {
  testing::TestMachine joined, apart;
  for (SongScene scene : showSongScenes())
    for (const SongStep& step : songSteps(scene)) {
      RunSongSteps(*joined.state, {step});
      if (step.kind != SongStep::Kind::Play) {
        RunSongSteps(*apart.state, {step});
        continue;
      }
      for (int slot : step.slots) PlayMusic(*apart.state, apart.state->music.SongFragments[slot]);
    }
  EXPECT_EQ(scheduleOf(joined), scheduleOf(apart));
  EXPECT_EQ(joined.machine->now(), apart.machine->now());
}

TEST(Songs, TheFinaleQueuesBehindTheRepriseStillPlaying) {
  testing::TestMachine t;
  RunSongSteps(*t.state, songSteps(SongScene::SnowReprise));
  const std::int64_t repriseEnd = t.machine->sound().endTime();
  EXPECT_LT(t.machine->now(), repriseEnd);  // returned with the song playing
  const std::size_t before = t.sounds.entries.size();
  // The reprise has queued 224 entries and the finale's first play adds 56; the total of 280
  // passes the 257 that fit before a stall.
  RunSongSteps(*t.state, songSteps(SongScene::Finale));
  EXPECT_EQ(soundTicksToMachine(t.sounds.entries[before].start), repriseEnd);
  // The reprise and the finale queue more than the queue holds: the finale's play stalled.
  EXPECT_GT(t.sounds.entries.size(), 256u + 1);
  // Slot 3 has to survive the emptying, because the finale's play joins slots 1 to 3.
  for (int slot = 8; slot <= 16; ++slot) EXPECT_TRUE(t.state->music.SongFragments[slot].empty());
  EXPECT_FALSE(t.state->music.SongFragments[3].empty());
}

// MouseSoldier fills 11 slots and Snow 9, so slot 12 outlives the first store and slot 10 still
// has MouseSoldier's text after the second.
TEST(Songs, StoringASongFillsItsSlotsAndLeavesTheRest) {
  MusicState music;
  music.SongFragments[12] = "keep";
  StoreSong(music, Song::MouseSoldier);
  EXPECT_EQ(music.SongFragments[1], "MBMST180");
  EXPECT_EQ(music.SongFragments[11], "L8CL8CL2C.");
  EXPECT_EQ(music.SongFragments[12], "keep");
  StoreSong(music, Song::Snow);
  EXPECT_EQ(music.SongFragments[2], music.SongFragments[5]);
  EXPECT_EQ(music.SongFragments[10], "L8CL8DL8EO3L4BO4L8CO3L8AP8O4L16CL16CL8C");  // left over
  EXPECT_EQ(joinSlots(music, {9, 1}), music.SongFragments[9] + music.SongFragments[1]);
  EmptySlots(music, 8, 16);
  EXPECT_TRUE(music.SongFragments[8].empty());
  EXPECT_EQ(music.SongFragments[7], "L4DL4CO3L4BO4L4CO3L4AL2AO4L4C");
}

// Each fragment is parsed alone, so a token cut in two by a slot boundary can show up here though
// the joined play reads well.
TEST(Songs, EverySongHasItsSlotCountAndParses) {
  const std::map<Song, std::size_t> slots = {{Song::Snow, 9},          {Song::Gifts, 8},
                                             {Song::MouseSoldier, 11}, {Song::X07C, 10},
                                             {Song::X08C, 9},          {Song::X09C, 11}};
  for (const auto& [song, count] : slots) {
    EXPECT_EQ(songTexts(song).size(), count);
    for (std::string_view text : songTexts(song)) EXPECT_NO_THROW(parseMusic(text)) << text;
  }
}

}  // namespace
}  // namespace yulora
