// The finale's letters on the test disk: columns, fixed rows, characters outside the letters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "show/scenes.h"
#include "support/scene_model.h"
#include "support/show_test_disk.h"

namespace yulora {
namespace {

using testing::SceneModel;

struct Letter {
  int sprite, column, row;
};

struct FinaleCase {
  const char* name;
  std::array<const char*, 3> lines;
  std::vector<Letter> drawn;  // in drawing order
};

TEST(MessageFinale, WritesEachLineCentredOnItsFixedRow) {
  const std::vector<FinaleCase> cases = {
      {"ten letters and one; the middle line empty",
       {"ABCDEFGHIJ", "", "Q"},
       {{1, 10, 85},
        {2, 16, 85},
        {3, 22, 85},
        {4, 28, 85},
        {5, 34, 85},
        {6, 40, 85},
        {7, 46, 85},
        {8, 52, 85},
        {9, 58, 85},
        {10, 64, 85},
        {17, 37, 145}}},
      {"only the last line",
       {"", "", "NOEL"},
       {{14, 28, 145}, {15, 34, 145}, {5, 40, 145}, {12, 46, 145}}},
      {"blank, apostrophe and dash",
       {"A'S -", "", ""},
       {{1, 25, 85}, {28, 31, 85}, {19, 37, 85}, {27, 43, 85}, {29, 49, 85}}},
      // Outside the letters: nothing before it draws nothing; later the letter before it is
      // drawn again, across lines too. A repeated letter is drawn at each of its columns.
      {"characters outside the letters",
       {"7Z", "AB9A", "x"},
       {{26, 40, 85}, {1, 28, 115}, {2, 34, 115}, {2, 40, 115}, {1, 46, 115}, {1, 37, 145}}},
  };
  for (const FinaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ShowRig rig("");
    rig.startUp(0);
    ShowState& s = *rig.state;
    for (int k = 0; k < 3; ++k) s.MessageLines[k] = c.lines[k];
    // The test pictures of the letters are 20 rows tall: rows 85, 115 and 145 hold them.
    SceneModel model(rig.machine->screen().bytes(), s.sprites);
    model.load("X11C.HSL");
    for (const Letter& l : c.drawn) {
      model.place(l.sprite, l.column, l.row);
      model.put(l.sprite, l.column, l.row);
    }
    MessageFinale(s);
    EXPECT_EQ(testing::firstDifference(rig.machine->screen().bytes(), model.screen), "");
    // Each letter's entry ends at its last occurrence.
    for (const Letter& l : c.drawn) {
      EXPECT_EQ(s.sprites.SpriteTable[l.sprite].column, model.table[l.sprite].col);
      EXPECT_EQ(s.sprites.SpriteTable[l.sprite].row, model.table[l.sprite].row);
    }
  }
}

TEST(MessageFinale, ALongLineIsClippedToThePictureWindow) {
  testing::ShowRig rig("");
  rig.startUp(0);
  ShowState& s = *rig.state;
  s.MessageLines = {"", "ABCDEFGHIJKLMN", ""};
  // Fourteen letters: the first at column −2 loses its left three bytes, the last at 76
  // keeps only its first byte.
  SceneModel model(rig.machine->screen().bytes(), s.sprites);
  model.load("X11C.HSL");
  for (int k = 1; k <= 14; ++k) {
    model.place(k, 40 - 42 + 6 * (k - 1), 115);
    model.draw(k);
  }
  MessageFinale(s);
  EXPECT_EQ(testing::firstDifference(rig.machine->screen().bytes(), model.screen), "");
  EXPECT_EQ(rig.machine->screen().bytes()[115 % 2 * 8192 + 115 / 2 * 80 + 77], 0);
}

}  // namespace
}  // namespace yulora
