/*
 * Types holiday messages by key script into the box on the title screen and checks the pixels it
 * clears, the instruction above the fields, and each line both as shown and as kept in
 * MessageLines.
 */
#include "greeting/holiday_message.h"

#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "core/field_input_screen.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::screenText;

TEST(EnterHolidayMessage, ClearsItsBoxAndPrintsTheInstruction) {
  testing::TestMachine t("\r\r\r");
  Machine& m = *t.machine;
  m.fillBox(0, 0, 319, 199, 1);  // the title picture
  EnterHolidayMessage(*t.machine, t.state->MessageLines);
  // The box runs from (169, 101) to (270, 182) inclusive; the four pixels one step outside keep
  // the colour 1 painted before.
  EXPECT_EQ(m.screen().pixel(169, 101), 0);
  EXPECT_EQ(m.screen().pixel(270, 182), 0);
  EXPECT_EQ(m.screen().pixel(168, 101), 1);
  EXPECT_EQ(m.screen().pixel(169, 100), 1);
  EXPECT_EQ(m.screen().pixel(271, 182), 1);
  EXPECT_EQ(m.screen().pixel(270, 183), 1);
  const char* instruction[] = {"TYPE A     ", "HOLIDAY    ", "MESSAGE,   ",
                               "PRESSING   ", "ENTER AFTER", "EACH LINE  "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(screenText(m.screen(), 14 + i, 23, 11), instruction[i]);
}

TEST(EnterHolidayMessage, ShowsEachLineCentredOverItsErasedField) {
  // An odd blank goes to the left: ABC leaves seven of ten cells, four before it and three after.
  // The K of the second case is an eleventh letter and is dropped.
  struct Case {
    const char* keys;
    const char* shown[3];  // columns 23 to 32 of rows 20 to 22
    const char* lines[3];
  } cases[] = {
      {"\ra\rabc\r", {"          ", "     A    ", "    ABC   "}, {"", "A", "ABC"}},
      {"abcdefghi\rABCDEFGHIJK\rit's-\r",
       {" ABCDEFGHI", "ABCDEFGHIJ", "   IT'S-  "},
       {"ABCDEFGHI", "ABCDEFGHIJ", "IT'S-"}},
  };
  for (const Case& c : cases) {
    testing::TestMachine t(c.keys);
    // Old lines stand there first, so an empty answer has to replace them with an empty line.
    t.state->MessageLines = {"OLD 1", "OLD 2", "OLD 3"};
    EnterHolidayMessage(*t.machine, t.state->MessageLines);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(t.state->MessageLines[k - 1], c.lines[k - 1]) << c.keys;
      EXPECT_EQ(screenText(t.machine->screen(), 19 + k, 23, 10), c.shown[k - 1]) << c.keys;
      // Nothing of the editor's blink is left after the field.
      EXPECT_EQ(screenText(t.machine->screen(), 19 + k, 33, 1), " ") << c.keys;
    }
  }
}

TEST(EnterHolidayMessage, ShowsTheEmptyFieldsWhileTheFirstIsTyped) {
  testing::TestMachine t("ab");
  // All three fields are drawn before the first is read, so the lower two already show their
  // underscores.
  EXPECT_THROW(EnterHolidayMessage(*t.machine, t.state->MessageLines),
               KeysRanOut);  // the script runs out at line 1
  EXPECT_EQ(screenText(t.machine->screen(), 20, 23, 3), "AB_");
  EXPECT_EQ(screenText(t.machine->screen(), 21, 23, 10), "__________");
  EXPECT_EQ(screenText(t.machine->screen(), 22, 23, 10), "__________");
}

}  // namespace
}  // namespace yulora
