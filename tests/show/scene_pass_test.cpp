// Whole passes of the show on the test disk: how a pass starts and ends, the keys around it,
// and the music of two cycles against a model of the plays each scene makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/exit_codes.h"
#include "core/drive_folder.h"
#include "host/print/device_printer.h"
#include "show/music_player.h"
#include "show/scene_order.h"
#include "show/scenes.h"
#include "show/show_loop.h"
#include "show/songs.h"
#include "show/startup.h"
#include "support/scene_model.h"
#include "support/show_test_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::SceneModel;
using testing::Screen;
using testing::ShowRig;

// The end code of the program, or -1 when the runs returned.
int runUntilExit(const std::function<void()>& run) {
  try {
    run();
  } catch (const ProgramStop& e) {
    return exitCodeOf(e);
  }
  return -1;
}

Screen frameOver(const Screen& under, bool title) {
  SceneModel m(under, SpriteState{});
  m.load("X01N.HSL");
  m.put(1, 0, 0);
  m.put(2, 77, 11);
  m.put(3, 0, 189);
  m.put(4, 0, 11);
  if (title) {
    m.load("X02C.HSL");
    m.put(1, 3, 11);
  }
  return m.screen;
}

// One play of a song: the song's slots joined, or the finishing "MFP8" when empty.
struct Play {
  Song song;
  std::vector<int> slots;
};

// The plays of one cycle of the show, scene by scene, in script order.
std::vector<Play> playsOfOneCycle() {
  const Song S = Song::Snow, G = Song::Gifts, M = Song::MouseSoldier, A = Song::X07C,
             B = Song::X08C, Q = Song::X09C;
  return {
      // Snow scene.
      {S, {1, 2}},
      {S, {3}},
      {S, {4, 5}},
      {S, {6, 7}},
      {S, {8, 9}},
      {S, {1}},
      {S, {2, 3}},
      {S, {}},
      // Gifts under Tree.
      {G, {1, 2, 3}},
      {G, {4}},
      {G, {5}},
      {G, {6}},
      {G, {7, 8}},
      {G, {}},
      // Mouse and Soldier.
      {M, {1, 2}},
      {M, {3, 4}},
      {M, {5}},
      {M, {6}},
      {M, {7}},
      {M, {8}},
      {M, {9}},
      {M, {10}},
      {M, {11}},
      {M, {}},
      // X07C, then X08C.
      {A, {1, 2}},
      {A, {3}},
      {A, {4}},
      {A, {5, 6}},
      {A, {7, 8}},
      {A, {9}},
      {A, {10}},
      {A, {}},
      {B, {1, 2}},
      {B, {3}},
      {B, {4, 5}},
      {B, {6, 7, 8, 9}},
      {B, {}},
      // X09C.
      {Q, {1, 2}},
      {Q, {3, 4}},
      {Q, {5}},
      {Q, {6, 7}},
      {Q, {8, 9}},
      {Q, {10}},
      {Q, {11}},
      {Q, {}},
      // Snow reprise: no finish, the finale's notes follow it.
      {S, {1, 2}},
      {S, {3}},
      {S, {4, 5}},
      {S, {6, 7}},
      {S, {8, 9}},
      {S, {1}},
      {S, {2}},
      {S, {3}},
      // Finale: the first three fragments of the snow song once more.
      {S, {1, 2, 3}},
      {S, {}},
  };
}

struct Tone {
  int frequency;
  int ticks;
  bool operator==(const Tone&) const = default;
};

std::vector<Tone> tonesOf(const std::vector<SoundEntry>& entries) {
  std::vector<Tone> tones;
  for (const SoundEntry& e : entries) tones.push_back({e.frequency, e.ticks});
  return tones;
}

// The tones of the plays, through the player on a machine of its own; `mouseSoldierStarts`
// receives, per cycle, where its Mouse and Soldier song starts, and `playStarts` (when given)
// where each play's entries start.
std::vector<Tone> modelTones(int cycles, std::vector<std::size_t>& mouseSoldierStarts,
                             std::vector<std::size_t>* playStarts = nullptr) {
  testing::TestMachine t;
  MusicState music;
  for (int c = 0; c < cycles; ++c)
    for (const Play& p : playsOfOneCycle()) {
      const std::size_t queued = t.sounds.entries.size();
      if (p.song == Song::MouseSoldier && p.slots == std::vector<int>{1, 2})
        mouseSoldierStarts.push_back(queued);
      if (playStarts) playStarts->push_back(queued);
      std::string text;
      for (int slot : p.slots) text += songTexts(p.song)[slot - 1];
      PlayMusic(*t.machine, music, p.slots.empty() ? "MFP8" : text);
    }
  return tonesOf(t.sounds.entries);
}

TEST(ShowPass, TwoCyclesFromTheProgramDiskSoundAsTheScriptsPlayAndEndOnE) {
  ShowRig rig("1MERRY\rCHRISTMAS\rTO ALL\r1NOEL\r\r\rE");
  rig.startUp();
  EXPECT_EQ(runUntilExit([&] { ShowLoop(*rig.state, showSteps()); }), 0);
  // The program ended at the third title menu, which shows the frame and the title.
  const auto keys = rig.dumps("key");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(testing::firstDifference(keys.back(), frameOver(keys.back(), true)), "");
  EXPECT_EQ(rig.dumps("step14").size(), 2u);

  std::vector<std::size_t> mouse;
  const std::vector<Tone> want = modelTones(2, mouse);
  const std::vector<Tone> got = tonesOf(rig.sounds.entries);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].frequency, want[i].frequency) << "entry " << i;
    ASSERT_EQ(got[i].ticks, want[i].ticks) << "entry " << i;
  }

  // The first cycle's snow song plays with normal articulation, the second's staccato: at
  // tempo 200 an eighth is 87 ticks, 76 of tone then 10 of silence, or 65 and 21.
  const std::size_t cycle = got.size() / 2;
  EXPECT_EQ(got[0], (Tone{784, 76}));
  EXPECT_EQ(got[1], (Tone{0, 10}));
  EXPECT_EQ(got[cycle], (Tone{784, 65}));
  EXPECT_EQ(got[cycle + 1], (Tone{0, 21}));
  // From the Mouse and Soldier song on both cycles play staccato and sound the same.
  ASSERT_EQ(mouse.size(), 2u);
  EXPECT_EQ(mouse[1] - mouse[0], cycle);
  EXPECT_TRUE(std::equal(got.begin() + mouse[0], got.begin() + cycle, got.begin() + mouse[1]));
  EXPECT_FALSE(std::equal(got.begin(), got.begin() + mouse[0], got.begin() + cycle));
}

// A play that comes after the notes queued before it have run out leaves a silence inside the
// song: its first entry starts later than the entry before it ends. Run on the program disk,
// whose art sets what the drawing costs, over two cycles, since the first plays its first two
// songs with normal articulation.
TEST(ShowPass, EveryPlayOfTwoCyclesComesBeforeItsSongFallsSilent) {
  testing::TempDir disk;
  const auto built = std::filesystem::path(YULORA_BINARY).parent_path() / "disk";
  for (const auto& f : std::filesystem::directory_iterator(built))
    std::filesystem::copy_file(f.path(), disk / f.path().filename().string());
  HeadlessBackend backend;
  MachineSetup setup;
  setup.disk = setup.driveA = driveFolder(disk.path());
  setup.printer = std::make_shared<DevicePrinter>(disk / "PRINTER.PRN");
  Machine machine(setup, backend);
  testing::SoundHistory sounds;
  machine.watch(sounds);
  machine.keyboard().setScript(parseKeyScript("1\r\r\r1\r\r\rE"));
  ShowState s(machine);
  StartUp(s);
  ASSERT_EQ(runUntilExit([&] { ShowLoop(s, showSteps()); }), 0);

  std::vector<std::size_t> mouse, starts;
  const std::vector<Tone> want = modelTones(2, mouse, &starts);
  const std::vector<SoundEntry>& got = sounds.entries;
  ASSERT_TRUE(tonesOf(got) == want);
  const std::vector<Play> plays = playsOfOneCycle();
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const Play& p = plays[i % plays.size()];
    const bool startsASong = plays[(i - 1) % plays.size()].slots.empty();
    if (p.slots.empty() || startsASong) continue;
    const SoundEntry& before = got[starts[i] - 1];
    EXPECT_EQ(got[starts[i]].start, before.start + before.ticks)
        << "cycle " << i / plays.size() + 1 << ", play " << i % plays.size() + 1 << " starts "
        << (got[starts[i]].start - before.start - before.ticks)
        << " ticks after its song fell silent";
  }
}

TEST(ShowPass, AGreetingDiskPlaysOncePastTheTitleWithoutItsPictureOrMenu) {
  ShowRig rig("", false, "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  rig.startUp();
  ASSERT_EQ(rig.state->ShowLoopFlag, false);
  const Screen before = rig.machine->screen().bytes();
  TitleScene(*rig.state);
  // Only the frame: the title picture is never loaded, no key is read.
  EXPECT_EQ(rig.state->picture.PictureName, "X01N.HSL");
  EXPECT_EQ(testing::firstDifference(rig.machine->screen().bytes(), frameOver(before, false)), "");
  EXPECT_TRUE(rig.dumps("key").empty());

  ShowRig pass("", false, "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  pass.startUp();
  EXPECT_EQ(runUntilExit([&] { ShowLoop(*pass.state, showSteps()); }), -1);
  EXPECT_EQ(pass.dumps("step14").size(), 1u);
  EXPECT_TRUE(pass.dumps("key").empty());
}

TEST(ShowPass, KeysTypedDuringTheShowAreDiscardedBeforeTheTitleMenuReads) {
  // Were the "1" typed in the show read at the menu, the message entry would wait for keys
  // that never come.
  ShowRig rig("1A\r\r\rE");
  rig.startUp();
  ShowState& s = *rig.state;
  TitleScene(s);
  for (int step = 2; step <= 14; ++step) {
    showSteps()[step - 1](s);
    if (step == 7 || step == 13) rig.machine->keyboard().type("1");
  }
  EXPECT_TRUE(rig.machine->keyboard().waiting());
  EXPECT_EQ(runUntilExit([&] { TitleScene(s); }), 0);
}

TEST(ShowPass, KeyTwoAndBackDrawsFrameAndTitleAgainBeforeTheNextKey) {
  ShowRig rig("23E");
  rig.startUp();
  EXPECT_EQ(runUntilExit([&] { TitleScene(*rig.state); }), 0);
  const auto keys = rig.dumps("key");
  ASSERT_GE(keys.size(), 3u);
  // The greeting menu drew over the title; the menu after it shows frame and title whole.
  EXPECT_NE(testing::firstDifference(keys[keys.size() - 2], frameOver(keys.front(), true)), "");
  EXPECT_EQ(testing::firstDifference(keys.back(), frameOver(keys.back(), true)), "");
  EXPECT_EQ(testing::firstDifference(keys.front(), frameOver(keys.front(), true)), "");
}

TEST(ShowPass, OtherKeysAtTheTitleMenuAreIgnoredAndLowerCaseEEnds) {
  for (const char* keys : {"e", "xE9\\F1e"}) {
    ShowRig rig(keys);
    rig.startUp();
    EXPECT_EQ(runUntilExit([&] { TitleScene(*rig.state); }), 0) << keys;
  }
}

TEST(ShowPass, APictureThatDoesNotLoadLeavesTheShowRunning) {
  ShowRig rig("", false, "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  for (const char* name : {"X05N.HSL", "X08C.HSL", "X11C.HSL"})
    std::filesystem::remove(rig.disk / name);
  rig.startUp();
  EXPECT_EQ(runUntilExit([&] { ShowLoop(*rig.state, showSteps()); }), -1);
  EXPECT_EQ(rig.dumps("step14").size(), 1u);
}

}  // namespace
}  // namespace yulora
