// Every scene step of a pass, played from a disk of known test sprites, against an
// independent rendering of its script: the screen at every paced delay and at the end of the
// step, the delays themselves and the sprite table the step leaves. The snow is created with
// no flakes, so that the screens are exact; the snowfall has its own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/exit_codes.h"
#include "show/scene_order.h"
#include "show/scenes.h"
#include "support/scene_model.h"
#include "support/show_test_disk.h"

namespace yulora {
namespace {

using testing::SceneModel;
using testing::Screen;

int nearest(float v) {
  return static_cast<int>(v < 0 ? -std::floor(-v + 0.5f) : std::floor(v + 0.5f));
}

// The black bands of a closing frame onto the box, in the order the frame closes; the
// sprites it draws meanwhile stay inside the box.
void closingFrame(SceneModel& m, int bl, int bt, int br, int bb, int steps) {
  auto fill = [&](int x1, int y1, int x2, int y2) {
    m.box(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
  };
  float l = 13, t = 12, r = 306, b = 187;
  const float n = static_cast<float>(steps);
  const float dl = (bl - 13) / n, dr = (306 - br) / n, dt = (bt - 12) / n, db = (187 - bb) / n;
  for (int j = 1; j <= steps - 2; ++j) {
    float next = l + dl;
    fill(nearest(l), nearest(t), nearest(next), nearest(b));
    l = next;
    next = b - db;
    fill(nearest(l), nearest(b), nearest(r), nearest(next));
    b = next;
    next = r - dr;
    fill(nearest(r), nearest(t), nearest(next), nearest(b));
    r = next;
    next = t + dt;
    fill(nearest(l), nearest(t), nearest(r), nearest(next));
    t = next;
  }
  fill(nearest(l), nearest(t), bl - 1, nearest(b));
  fill(nearest(l), nearest(b), nearest(r), bb + 1);
  fill(nearest(r), nearest(t), br + 1, nearest(b));
  fill(nearest(l), nearest(t), nearest(r), bt - 1);
}

void delays(SceneModel& m, int times, int units) {
  for (int i = 0; i < times; ++i) m.wait(units);
}

// Step 3: wipe, two-frame figure, closing frame, zoom, then the figures set one by one.
void snowAnimation(SceneModel& m, const ShowState&) {
  m.put(1, 3, 11);  // the wipe leaves sprite 1 whole
  for (int j = 1; j <= 50; ++j) {
    m.draw(j % 2 ? 2 : 3);
    m.wait(4000);
  }
  // The closing frame draws 2, 3, ... twelve times, last 3, then leaves only its box open.
  m.draw(3);
  closingFrame(m, 165, 89, 248, 156, 25);
  for (int j = 1; j <= 10; ++j) {
    m.draw(j % 2 ? 2 : 3);
    m.wait(5000);
  }
  m.put(4, 3, 12);  // the zoom ends with sprite 4 whole
  for (int j = 1; j <= 30; ++j) {
    m.wait(5000);
    m.draw(j % 2 ? 4 : 5);
  }
  const int at[4][3] = {{7, 23, 114}, {8, 51, 113}, {7, 23, 74}, {8, 51, 74}};
  for (const auto& a : at) {
    m.place(a[0], a[1], a[2]);
    m.draw(a[0]);
    delays(m, 10, 5000);
  }
  m.place(9, 37, 74);
  m.draw(9);
  delays(m, 10, 5000);
}

// Step 5: the zoom, then 220 frames of three cycles at their own rhythms.
void giftsAnimation(SceneModel& m, const ShowState&) {
  m.put(1, 3, 12);
  m.load("X05N.HSL");
  m.pairs({{52, 12},
           {52, 12},
           {80, 129},
           {80, 129},
           {124, 118},
           {164, 114},
           {168, 114},
           {52, 117},
           {52, 117},
           {228, 89},
           {228, 89}});
  const int c2[] = {3, 4, 5, 6, 7, 8, 9, 0};  // 0: a fifth frame without a draw
  const int c3[] = {1, 2};
  const int c1[] = {11, 10};
  int i2 = 0, i3 = 0, i1 = 0;
  for (int frame = 1; frame <= 220; ++frame) {
    int k = 2000;
    if (frame % 5 == 0) {
      const int n = c2[i2++ % 8];
      if (n) {
        m.draw(n);
        k -= 150;
      }
    }
    if (frame % 10 == 0) {
      m.draw(c3[i3++ % 2]);
      k -= 600;
    }
    if (frame % 4 == 0) {
      m.draw(c1[i1++ % 2]);
      k -= 150;
      m.wait(k);
    }
    m.wait(k);
  }
}

void walk(SceneModel& m, int w) {
  const int steps[4][2] = {{7, 0}, {8, 1}, {7, 4}, {9, 8}};
  for (const auto& s : steps) {
    m.place(s[0], w + s[1], m.table[s[0]].row);
    m.draw(s[0]);
    m.wait(9000);
  }
}

// Step 7: the curtain, figures in place, walks, the second sweep, the closing sequence.
void mouseSoldierAnimation(SceneModel& m, const ShowState&) {
  const int e10 = 45 + 32 - 1;  // sprite 10 is 32 bytes wide
  for (int j = 3; j <= 76; ++j) {
    m.box(4 * j, 4 * j + 3, 12, 188);
    if (j <= e10) m.draw(1, j - 2);
    if (j >= 18) m.draw(2, j - 17);
    m.wait(400);
  }
  for (int i = 0; i < 5; ++i) {
    m.draw(2);
    m.wait(15000);
    m.draw(3);
    m.wait(15000);
  }
  for (int n = 4; n <= 6; ++n) {
    m.draw(n);
    m.wait(25000);
  }
  for (int w = 7; w <= 63; w += 8) walk(m, w);
  m.box(272, 307, 70, 180);
  for (int j = 3; j <= 76; ++j) {
    m.box(4 * j, 4 * j + 3, 12, 75);
    if (j >= 45) m.draw(10, j - 44);
    m.wait(400);
  }
  for (int w = -29; w <= -5; w += 8) walk(m, w);
  m.place(7, 3, 75);
  m.draw(7);
  m.wait(12000);
  m.place(9, 7, 75);
  m.draw(9);
  m.wait(12000);
  m.place(7, 4, 75);
  m.draw(7);
  m.wait(12000);
  m.draw(11);
  m.wait(20000);
  m.draw(7);
  m.draw(12);
  m.wait(14000);
}

// Step 9: the group steps out, the sweep, the walk back, then the procession.
void processionAnimation(SceneModel& m, const ShowState&) {
  m.draw(1);
  m.wait(12000);
  m.box(108, 109, 100, 110);
  m.place(2, 0, 97);
  m.draw(2, 27);
  m.box(50, 105, 92, 96);
  m.wait(6200);
  m.place(3, -5, 96);
  m.draw(3);
  m.wait(8000);
  const int e = 4 * -5 + 4 * testing::testSpriteSizes("X07C.HSL")[2].W - 10;
  m.box(e - 32, e, 96, 96 + 85);
  m.place(4, -10, 96);
  m.draw(4);
  m.wait(8000);
  m.place(5, -15, 96);
  m.draw(5);
  m.wait(8000);
  m.place(2, -20, 97);
  m.draw(2);
  m.wait(8000);
  m.box(12, 32, 90, 179);
  for (int j = 76; j >= 3; --j) {
    m.box(4 * j, 4 * j + 3, 12, 188);
    m.place(10, j, 12);
    m.draw(10, 0, j - 3);
    if (j % 3 == 0) {
      m.place(9, j, 180);
      m.draw(9);
    }
    m.wait(250);
  }
  const int walkers[] = {2, 3, 4, 5, 2, 3, 4, 5, 2, 3};
  for (int i = 0; i < 10; ++i) {
    m.place(walkers[i], 75 - 5 * i, m.table[walkers[i]].row);
    m.draw(walkers[i]);
    m.wait(11000);
    if (i == 5) m.box(304, 307, 100, 175);
  }
  m.box(236, 290, 102, 178);
  m.box(143, 250, 96, 101);
  m.draw(6);
  m.wait(13000);
  m.draw(7);
  m.wait(12000);
  m.draw(8);
  m.box(131, 219, 106, 139);

  m.load("X08C.HSL");
  m.pairs({{32, 129}, {32, 165}, {32, 165}, {48, 26}, {48, 77}, {132, 100}});
  m.wait(20000);
  m.wait(20000);
  int feet = 2;  // 2 first in every cycle
  auto step = [&](int mc) {
    const int c6 = mc + 25;
    m.place(6, c6, 100);
    if (c6 > 4 && c6 < 79) m.box(4 * c6 - 8, 4 * c6 - 1, 100, 129);
    m.draw(6);
    m.place(1, mc, 129);
    if (mc > 4) m.box(4 * mc - 12, 4 * mc - 1, 129, 175);
    m.draw(1);
    m.place(feet, mc, 165);
    m.draw(feet);
    feet = 5 - feet;
  };
  for (int mc = -50; mc <= 8; mc += 2) {
    step(mc);
    m.wait(8000);
  }
  m.draw(4);
  for (int mc = 10; mc <= 16; mc += 2) {
    step(mc);
    m.place(4, mc + 3, 77);
    m.box(4 * (mc + 3) - 8, 4 * (mc + 3) - 1, 77, 127);
    m.draw(4, 21, 0, 51);
    m.wait(7400);
  }
  m.place(5, 19, 77);
  m.draw(5);
  for (int mc = 18; mc <= 76; mc += 2) {
    step(mc);
    m.place(5, mc + 3, 77);
    if (mc + 3 < 79) m.box(4 * (mc + 3) - 8, 4 * (mc + 3) - 1, 77, 127);
    m.draw(5);
    m.wait(7400);
  }
}

void quietAnimation(SceneModel& m, const ShowState&) {
  m.draw(1);
  delays(m, 5, 30000);
  m.draw(3);
  m.wait(12000);
  m.draw(2);
  delays(m, 2, 30000);
  m.draw(4);
  delays(m, 6, 30000);
}

// Step 13: two zooms, the figures under the falling snow, then the frame closes on the top.
void repriseAnimation(SceneModel& m, const ShowState&) {
  m.put(4, 3, 12);
  for (int j = 1; j <= 40; ++j) {
    m.wait(5000);
    m.draw(j % 2 ? 4 : 5);
  }
  m.put(1, 3, 11);
  int next = 2;
  for (int j = 1; j <= 200; ++j) {
    if (j % 10 == 0) m.draw(6);
    if (j % 5 == 0) {
      m.draw(next);
      next = 5 - next;
    }
    m.wait(1300);
  }
  // Sprite 15 is not in the picture: the closing frame draws only sprite 6 in the window.
  closingFrame(m, 128, 18, 273, 73, 35);
  m.draw(6);
}

int letterFor(char c, int before) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
  if (c == ' ') return 27;
  if (c == '\'') return 28;
  if (c == '-') return 29;
  return before;
}

void messageLine(SceneModel& m, const std::string& text, int row, int& letter) {
  const int length = static_cast<int>(text.size());
  for (int k = 1; k <= length; ++k) {
    letter = letterFor(text[k - 1], letter);
    if (letter == 0) continue;
    m.place(letter, 40 - 3 * length + 6 * (k - 1), row);
    m.draw(letter);
  }
}

void finale(SceneModel& m, const ShowState& s) {
  m.load("X11C.HSL");
  int letter = s.scene.LetterSprite;
  messageLine(m, s.MessageLines[0], 85, letter);
  messageLine(m, s.MessageLines[1], 115, letter);
  messageLine(m, s.MessageLines[2], 145, letter);
  delays(m, 10, 30000);
}

struct StepModel {
  const char* picture;  // loaded by the set-up before the model starts
  std::function<void(SceneModel&, const ShowState&)> script;
};

// Set-up steps draw nothing: they load and fill the table, which the model checks.
void snowSetUp(SceneModel& m, const ShowState&) {
  m.load("X03C.HSL");
  m.pairs({{12, 11},
           {164, 94},
           {164, 94},
           {12, 12},
           {60, 24},
           {128, 18},
           {92, 114},
           {204, 113},
           {92, 74},
           {204, 74},
           {148, 74}});
}

const StepModel& stepModel(int step) {
  static const std::array<StepModel, 15> models = {{
      {"", nullptr},
      {"", nullptr},
      {"", snowSetUp},
      {"X03C.HSL", snowAnimation},
      {"",
       [](SceneModel& m, const ShowState&) {
         m.load("X04C.HSL");
         m.pairs({{12, 12}});
       }},
      {"X04C.HSL", giftsAnimation},
      {"",
       [](SceneModel& m, const ShowState&) {
         m.load("X06C.HSL");
         m.pairs({{12, 12},
                  {72, 75},
                  {120, 115},
                  {112, 110},
                  {112, 110},
                  {112, 110},
                  {28, 75},
                  {32, 110},
                  {60, 75},
                  {180, 99},
                  {108, 75},
                  {168, 83}});
       }},
      {"X06C.HSL", mouseSoldierAnimation},
      {"",
       [](SceneModel& m, const ShowState&) {
         m.load("X07C.HSL");
         m.pairs({{44, 91},
                  {40, 97},
                  {40, 96},
                  {40, 96},
                  {48, 96},
                  {140, 102},
                  {108, 57},
                  {84, 17},
                  {12, 180},
                  {12, 12}});
       }},
      {"X07C.HSL", processionAnimation},
      {"",
       [](SceneModel& m, const ShowState&) {
         m.pairs({{252, 74}, {252, 106}, {28, 12}, {28, 12}});
         m.load("X09C.HSL");
       }},
      {"X09C.HSL", quietAnimation},
      {"",
       [](SceneModel& m, const ShowState&) {
         m.load("X03C.HSL");
         m.pairs({{12, 11}, {164, 94}, {164, 94}, {12, 12}, {60, 24}, {128, 18}, {92, 114}});
       }},
      {"X03C.HSL", repriseAnimation},
      {"", finale},
  }};
  return models.at(step);
}

// Runs scene step `step` and checks it against the model; returns false on a difference.
void checkStep(testing::ShowRig& rig, int step) {
  ShowState& s = *rig.state;
  SceneModel model(rig.machine->screen().bytes(), s.sprites);
  model.load(stepModel(step).picture);
  stepModel(step).script(model, s);

  rig.spy.delays.clear();
  rig.spy.recording = true;
  rig.spy.forgetDelay();
  showSteps()[step - 1](s);
  rig.spy.recording = false;

  const auto& got = rig.spy.delays;
  ASSERT_EQ(got.size(), model.delays.size()) << "step " << step;
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].units, model.delays[i].units) << "step " << step << ", delay " << i;
    const std::string diff = testing::firstDifference(got[i].screen, model.delays[i].screen);
    ASSERT_EQ(diff, "") << "step " << step << ", during delay " << i;
  }
  ASSERT_EQ(testing::firstDifference(rig.machine->screen().bytes(), model.screen), "")
      << "step " << step << " at its end";
  for (int n = 1; n <= kSpriteTableEntries; ++n) {
    EXPECT_EQ(s.sprites.SpriteTable[n].column, model.table[n].col)
        << "step " << step << ", entry " << n;
    EXPECT_EQ(s.sprites.SpriteTable[n].row, model.table[n].row)
        << "step " << step << ", entry " << n;
  }
}

// Frame and title as the title menu shows them, over any screen.
Screen titleScreen() {
  SceneModel m(Screen{}, SpriteState{});
  m.load("X01N.HSL");
  m.put(1, 0, 0);
  m.put(2, 77, 11);
  m.put(3, 0, 189);
  m.put(4, 0, 11);
  m.load("X02C.HSL");
  m.put(1, 3, 11);
  return m.screen;
}

TEST(ShowScreens, TwoPassesMatchTheScriptsAtEveryDelay) {
  testing::ShowRig rig("1MERRY\rCHRISTMAS\rTO ALL\r1A B'C-D\r\rQ\rE");
  rig.startUp(0);
  ShowState& s = *rig.state;
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    TitleScene(s);
    for (int step = 2; step <= 14; ++step) {
      checkStep(rig, step);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // The third title menu reads "E".
  try {
    TitleScene(s);
    FAIL() << "the title menu returned";
  } catch (const ExitChosen& e) {
    EXPECT_EQ(exitCodeOf(e), 0);
  }
  EXPECT_EQ(testing::firstDifference(rig.machine->screen().bytes(), titleScreen()), "");
}

// The cases where the scripts are easiest to get wrong, spelled out on the screens of one
// pass: the screen as it stands during a step's paced delays.
TEST(ShowScreens, EdgesOfTheScripts) {
  testing::ShowRig rig("1MERRY\rCHRISTMAS\rTO ALL\r");
  rig.startUp(0);
  ShowState& s = *rig.state;
  TitleScene(s);
  std::array<std::vector<testing::DelaySpy::Delay>, 15> delays;
  std::array<Screen, 15> before{};
  for (int step = 2; step <= 14; ++step) {
    before[step] = rig.machine->screen().bytes();
    rig.spy.delays.clear();
    rig.spy.recording = true;
    rig.spy.forgetDelay();
    showSteps()[step - 1](s);
    rig.spy.recording = false;
    delays[step] = rig.spy.delays;
  }
  auto at = [](const Screen& sc, int col, int row) {
    return sc[(row % 2) * 8192 + (row / 2) * 80 + col];
  };
  using testing::testSpriteByte;

  // Gifts: frame 20 of the first L draws sprites 6, 2 and 11 and waits 1100 twice; frame 20
  // of the second L draws no sprite of the 3-9 cycle, sprites 2 and 10, and waits 1250 twice.
  const auto& gifts = delays[5];
  ASSERT_GE(gifts.size(), 50u);
  EXPECT_EQ(gifts[23].units, 1100);
  EXPECT_EQ(gifts[24].units, 1100);
  EXPECT_EQ(gifts[48].units, 1250);
  EXPECT_EQ(gifts[49].units, 1250);
  EXPECT_EQ(at(gifts[23].screen, 41, 114), testSpriteByte("X05N.HSL", 6, 0, 0));
  EXPECT_EQ(at(gifts[23].screen, 13, 12), testSpriteByte("X05N.HSL", 2, 0, 0));
  EXPECT_EQ(at(gifts[23].screen, 57, 89), testSpriteByte("X05N.HSL", 11, 0, 0));
  EXPECT_EQ(at(gifts[48].screen, 13, 12), testSpriteByte("X05N.HSL", 2, 0, 0));
  EXPECT_EQ(at(gifts[48].screen, 57, 89), testSpriteByte("X05N.HSL", 10, 0, 0));
  EXPECT_EQ(at(gifts[48].screen, 13, 117), testSpriteByte("X05N.HSL", 9, 0, 0));

  // The curtain's first pass blackens pixels 12-15 of rows 12-188 and draws the leftmost
  // byte column of sprite 1; column 4 is untouched.
  const Screen& curtain = delays[7].at(0).screen;
  for (int row = 12; row <= 187; ++row) {
    EXPECT_EQ(at(curtain, 3, row), testSpriteByte("X06C.HSL", 1, 0, row - 12)) << row;
    EXPECT_EQ(at(curtain, 4, row), at(before[7], 4, row)) << row;
  }
  EXPECT_EQ(at(curtain, 3, 188), 0);

  // The X07C sweep at J = 76: the strip 304-307 black, sprite 10 drawn from its byte 73 at
  // column 76, sprite 9 not drawn; at J = 75 sprite 9 stands at column 75, row 180.
  const auto& x07c = delays[9];
  ASSERT_GE(x07c.size(), 100u);
  EXPECT_EQ(x07c[6].units, 250);
  for (int row = 12; row <= 187; ++row)
    EXPECT_EQ(at(x07c[6].screen, 76, row), testSpriteByte("X07C.HSL", 10, 73, row - 12)) << row;
  EXPECT_EQ(at(x07c[6].screen, 76, 188), 0);
  EXPECT_EQ(at(x07c[6].screen, 75, 180), at(x07c[5].screen, 75, 180));
  EXPECT_EQ(at(x07c[7].screen, 75, 180), testSpriteByte("X07C.HSL", 9, 0, 0));
  EXPECT_EQ(at(x07c[7].screen, 76, 180), testSpriteByte("X07C.HSL", 9, 1, 0));
  EXPECT_EQ(at(x07c[7].screen, 76, 179), testSpriteByte("X07C.HSL", 10, 73, 167));

  // The procession at M = -50 lies wholly left of the window: nothing changes, no box.
  const std::size_t firstStep = 6 + 74 + 10 + 2 + 2;
  EXPECT_EQ(x07c[firstStep - 1].units, 20000);
  EXPECT_EQ(x07c[firstStep].units, 8000);
  EXPECT_EQ(testing::firstDifference(x07c[firstStep].screen, x07c[firstStep - 1].screen), "");
  // At M = 76 sprite 5 at column 79 is neither boxed nor drawn; sprite 1 shows one byte.
  EXPECT_EQ(at(x07c.back().screen, 76, 129), testSpriteByte("X08C.HSL", 1, 0, 0));
  EXPECT_EQ(at(x07c.back().screen, 76, 77), at(x07c[x07c.size() - 2].screen, 76, 77));

  // The reprise's frame 10 draws sprite 6, then sprite 3; frame 5 had drawn sprite 2.
  const auto& reprise = delays[13];
  ASSERT_EQ(reprise.size(), 240u);
  EXPECT_EQ(at(reprise[44].screen, 41, 94), testSpriteByte("X03C.HSL", 2, 0, 0));
  EXPECT_EQ(at(reprise[49].screen, 32, 18), testSpriteByte("X03C.HSL", 6, 0, 0));
  EXPECT_EQ(at(reprise[49].screen, 41, 94), testSpriteByte("X03C.HSL", 3, 0, 0));
  EXPECT_EQ(at(reprise[48].screen, 32, 18), testSpriteByte("X03C.HSL", 1, 29, 7));
  EXPECT_EQ(s.sprites.AnimSprite, 6);
  EXPECT_EQ(s.sprites.AnimFrame, 1);
}

}  // namespace
}  // namespace yulora
