/*
 * Holds the message given as one text, with slashes between its lines, to the rules of the typing
 * screen. Accepted texts are both parsed and typed into the real screen, and the results must be
 * equal; refused ones must end in a ProgramExit that names the fault.
 */
#include "greeting/message.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include "greeting/holiday_message.h"
#include "system/program_exit.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// The lines the typing screen keeps when each line of the text is typed and Enter pressed.
Message typed(const std::string& text) {
  // The screen asks for three lines whatever the text holds, so the script is filled up to three
  // line ends: A/B has one slash and gets two more.
  std::string keys;
  for (char c : text) keys += c == '/' ? std::string("\\r") : std::string(1, c);
  for (auto n = std::count(text.begin(), text.end(), '/'); n < 3; ++n) keys += "\\r";
  testing::TestMachine t(keys);
  EnterHolidayMessage(*t.machine, t.state->MessageLines);
  return t.state->MessageLines;
}

TEST(MessageText, KeepsEachLineAsTheTypingScreenDoes) {
  for (const char* text : {"MERRY/CHRISTMAS/TO ALL", "merry/Christmas/to all", "", "//", "JOY",
                           "A/B", "IT'S-A-BOY/ JOY TO  /ABCDEFGHIJ", " / / "}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Message::parse(text), typed(text));
  }
}

TEST(MessageText, RefusesWhatTheTypingScreenWouldNotTake) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"MERRY/CHRISTMAS!/TO ALL", "\"!\" (line 2)"},
      {"NOËL", "\"Ë\" (line 1)"},
      {"A/B/2026", "\"2\" (line 3)"},
      {"HAPPY HOLIDAYS", "line 1 \"HAPPY HOLIDAYS\" has 14 characters; a line holds at most 10"},
      {"A/B/C/D", "more than three lines"},
      {"A\tB", "\"\\x09\" (line 1)"},
      {"A\xff", "\"\\xFF\" (line 1)"},
  };
  // Ë is quoted as one character though it takes two bytes in UTF-8, while the tab and the invalid
  // byte 0xFF appear as hex codes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Message::parse(c.text);
      // Records the failure without leaving the loop, so the remaining texts are still tried.
      ADD_FAILURE() << "taken";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 1);
      EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
  }
}

TEST(MessageText, MakesTheRunAGreetingDiskRun) {
  testing::TestMachine t;
  // The empty middle line must keep its place.
  PlayAsGreetingDisk(*t.state, {"MERRY", "", "TO ALL"});
  EXPECT_FALSE(t.state->ShowLoopFlag);
  EXPECT_EQ(t.state->MessageLines[0], "MERRY");
  EXPECT_EQ(t.state->MessageLines[1], "");
  EXPECT_EQ(t.state->MessageLines[2], "TO ALL");
}

}  // namespace
}  // namespace yulora
