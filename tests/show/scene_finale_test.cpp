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
      // The accented capitals follow the dash, in the order of the message's letters: É 31,
      // Ë 41, Ç 30; a small letter a NAME.DAT may hold (é) is drawn as its capital.
      {"accented letters",
       {"JOS\x90", "ZO\x89", "FRAN\x80\x82"},
       {{10, 28, 85}, {15, 34, 85}, {19, 40, 85}, {31, 46, 85},
        {26, 31, 115}, {15, 37, 115}, {41, 43, 115},
        {6, 22, 145}, {18, 28, 145}, {1, 34, 145}, {14, 40, 145}, {30, 46, 145}, {31, 52, 145}}},
      {"every accented letter once, in the table's order",
       {"\x80\x90\x8E\x8F\x92\x99\x9A\xA5\x83\x85", "\x88\x89\x8A\x8B\x8C\x8D\x93\x95\x96\x97",
        "\x98\xA0\xA1\xA2\xA3"},
       {{30, 10, 85}, {31, 16, 85}, {32, 22, 85}, {33, 28, 85}, {34, 34, 85},
        {35, 40, 85}, {36, 46, 85}, {37, 52, 85}, {38, 58, 85}, {39, 64, 85},
        {40, 10, 115}, {41, 16, 115}, {42, 22, 115}, {43, 28, 115}, {44, 34, 115},
        {45, 40, 115}, {46, 46, 115}, {47, 52, 115}, {48, 58, 115}, {49, 64, 115},
        {50, 25, 145}, {51, 31, 145}, {52, 37, 145}, {53, 43, 145}, {54, 49, 145}}},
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
