#include "core/field_input.h"

#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "core/drive_folder.h"
#include "core/field_input_screen.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::screenText;

struct Field {
  std::string text;
  int beeps = 0;
  std::string screen;  // the cells from the field's start to the column after it
};

// Reads one field at (5, column) over a row of underscores, as the screens show it.
Field typeField(const std::string& keys, const std::string& mode, int length, int column = 10) {
  testing::TestMachine t(keys);
  Machine& m = *t.machine;
  m.locate(5, column);
  m.print(std::string(length, '_'));
  m.locate(5, column);
  const std::string text = FieldInput(m, mode, length);
  const int shown = std::min(length + 1, kTextColumns - column + 1);
  return {text, static_cast<int>(t.sounds.entries.size()),
          screenText(m.screen(), 5, column, shown)};
}

TEST(FieldInput, EachModeTakesItsOwnCharactersInCapitals) {
  struct Case {
    const char* mode;
    int length;
    const char* keys;
    const char* text;
  } cases[] = {
      {"A+", 10, "Merry x'-1.\r", "MERRY X'-"},
      {"A+", 10, "\\F1\\eA\\F10\r", "A"},
      // Accented letters as the PC's codes: a small one becomes its capital where the set
      // has one (é, ñ), and stays itself where it has none (à); only message lines take them.
      {"A+", 10, "José ñà\r", "JOS\x90 \xA5\x85"},
      {"A", 1, "éb", "B"},
      {"A", 1, "b", "B"},
      {"A", 1, " 1'\\F2\\eq", "Q"},
      {"9", 1, "xX \\F3\\e7", "7"},
      {"X", 16, "a~{ }!\"\\\\\\F4\\e\r", "A~{ }!\"\\"},
      {"X", 16, "Zoë & José!\r", "ZO\x89 & JOS\x90!"},
  };
  for (const Case& c : cases) {
    const Field f = typeField(c.keys, c.mode, c.length);
    EXPECT_EQ(f.text, c.text) << c.mode << " " << c.keys;
    EXPECT_EQ(f.beeps, 0) << c.mode << " " << c.keys;
  }
}

TEST(FieldInput, ShowsWhatItTakesAndEndsWithTheCursorAfterIt) {
  testing::TestMachine t("hi\r");
  t.machine->locate(7, 4);
  EXPECT_EQ(FieldInput(*t.machine, "A+", 10), "HI");
  EXPECT_EQ(screenText(t.machine->screen(), 7, 4, 2), "HI");
  EXPECT_EQ(t.machine->text().row(), 7);
  EXPECT_EQ(t.machine->text().column(), 6);
}

TEST(FieldInput, EnterAndBackspaceOnAnEmptyFieldNeitherBeepNorType) {
  EXPECT_EQ(typeField("\r", "A+", 10).text, "");
  const Field f = typeField("\\b\\bA\\b\\b\r", "A+", 10);
  EXPECT_EQ(f.text, "");
  EXPECT_EQ(f.beeps, 0);
  EXPECT_EQ(typeField("AB\\bC\r", "A+", 10).text, "AC");
}

TEST(FieldInput, EveryKeyButBackspaceAndEnterBeepsInAFullField) {
  // A refused digit, a letter, a function key: each one beep, none typed.
  const Field f = typeField("AB1C\\F1\\bD\r", "A", 2);
  EXPECT_EQ(f.text, "AD");
  EXPECT_EQ(f.beeps, 3);
}

TEST(FieldInput, TheBeepIsTheMachinesBeep) {
  testing::TestMachine t("ABC\r");
  t.machine->locate(1, 1);
  FieldInput(*t.machine, "A", 2);
  ASSERT_EQ(t.sounds.entries.size(), 1u);
  EXPECT_EQ(t.sounds.entries[0].frequency, 800);
  EXPECT_EQ(t.sounds.entries[0].ticks, 128);
}

TEST(FieldInput, ALetterInADigitFieldOfOneIsIgnoredSilently) {
  const Field f = typeField("x5", "9", 1);
  EXPECT_EQ(f.text, "5");
  EXPECT_EQ(f.beeps, 0);
  EXPECT_EQ(f.screen.substr(0, 1), "5");
}

TEST(FieldInput, NothingIsTypedPastColumnThirtyEight) {
  // A field of ten from column 35 holds four: the cursor then stands at column 39.
  const Field f = typeField("ABCDE\r", "A+", 10, 35);
  EXPECT_EQ(f.text, "ABCD");
  EXPECT_EQ(f.beeps, 1);
  EXPECT_EQ(f.screen.substr(0, 4), "ABCD");
}

TEST(FieldInput, ErasingKeepsTheFieldsUnderscoresAndNothingBeyond) {
  // Full field of three: erasing C leaves an underscore at its place and a blank after it.
  EXPECT_EQ(typeField("ABC\\b\r", "A+", 3).screen, "AB_ ");
  // In a field of four the position after C is still the field's: an underscore again.
  EXPECT_EQ(typeField("ABC\\b\r", "A+", 4).screen, "AB__ ");
}

TEST(FieldInput, KeysTypedBeforeTheFieldAreLost) {
  testing::TestMachine t("Z\r");
  t.machine->keyboard().type("Q");
  t.machine->keyboard().type(Key(1, kEnter));
  EXPECT_EQ(FieldInput(*t.machine, "A+", 10), "Z");
}

// Types Enter after a given number of empty polls and notes what the cursor cell showed.
class PollingBackend : public HeadlessBackend {
 public:
  explicit PollingBackend(int enterAfter) : enterAfter_(enterAfter) {}
  void noKey(Machine& m, std::string_view) override {
    ++polls;
    shown += testing::screenText(m.screen(), 1, 1, 1);
    if (polls == enterAfter_) m.keyboard().type(Key(1, kEnter));
  }
  int polls = 0;
  std::string shown;

 private:
  int enterAfter_;
};

TEST(FieldInput, TheCursorBlinksEveryFiftyPollsOfMachineTime) {
  testing::TempDir disk;
  PollingBackend backend(150);
  MachineSetup setup;
  setup.disk = setup.driveA = driveFolder(disk.path());
  Machine m(setup, backend);
  const MachineTicks before = m.now();
  EXPECT_EQ(FieldInput(m, "A+", 10), "");
  EXPECT_EQ(backend.shown, std::string(50, '_') + std::string(50, ' ') + std::string(50, '_'));
  // The flush, 151 polls and four blinks (the last just before the poll that finds Enter),
  // all in machine time.
  EXPECT_EQ(m.now() - before, 152 * m.costs().keyPoll + 4 * m.costs().textCell);
}

TEST(FieldInput, HeadlessRunOutOfKeysNamesTheField) {
  testing::TestMachine t("AB");
  t.machine->locate(21, 23);
  try {
    FieldInput(*t.machine, "A+", 10);
    FAIL() << "the field should not end without Enter";
  } catch (const KeysRanOut& e) {
    EXPECT_EQ(exitCodeOf(e), 3);
    EXPECT_NE(std::string(e.what()).find("row 21, column 23"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace yulora
