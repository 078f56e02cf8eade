/*
 * Checks Message, which holds three lines in the PC's character codes, against the typing screen:
 * parse takes one text with slashes between the lines and must keep what typing the same text
 * would keep. Text the screen would not take raises a MessageError that names the character or the
 * line, and letters without a code of their own are folded and reported. The last test puts a
 * message straight into a run's state.
 */
#include "greeting/message.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/exit_codes.h"
#include "greeting/holiday_message.h"
#include "show/startup.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// The lines the typing screen keeps when each line of the text is typed and Enter pressed.
Message typed(const std::string& text) {
  std::string keys;
  for (char c : text) keys += c == '/' ? std::string("\\r") : std::string(1, c);
  // Adds Enters until there are three, so lines left out are entered empty: A/B has one slash and
  // gets two more, giving A, B and an empty line.
  for (auto n = std::count(text.begin(), text.end(), '/'); n < 3; ++n) keys += "\\r";
  testing::TestMachine t(keys);
  EnterHolidayMessage(*t.machine, t.state->MessageLines);
  return t.state->MessageLines;
}

TEST(MessageText, KeepsEachLineAsTheTypingScreenDoes) {
  for (const char* text : {"MERRY/CHRISTMAS/TO ALL", "merry/Christmas/to all", "", "//", "JOY",
                           "A/B", "IT'S-A-BOY/ JOY TO  /ABCDEFGHIJ", " / / ", "José/ZOË/françois",
                           "àâáêèëïîìí/ôòóûùúÿ/çéäåæöüñ", "ÇÉÄÅÆÖÜÑ"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Message::parse(text), typed(text));
  }
}

TEST(MessageText, RefusesWhatTheTypingScreenWouldNotTake) {
  // Lines are counted from 1. Length is in characters: ÅNGSTRÖMMAN has 11, though 13 bytes in
  // UTF-8. Bytes that cannot be shown, such as a tab, are named in hex.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"MERRY/CHRISTMAS!/TO ALL", "\"!\" (line 2)"},
      {"ПРИВЕТ", "\"П\" (line 1)"},
      {"JOY/🎄", "\"🎄\" (line 2)"},
      {"A/B/ß×", "\"×\" (line 3)"},
      {"ÅNGSTRÖMMAN", "line 1 \"ÅNGSTRÖMMAN\" has 11 characters"},
      {"A/B/2026", "\"2\" (line 3)"},
      {"HAPPY HOLIDAYS", "line 1 \"HAPPY HOLIDAYS\" has 14 characters; a line holds at most 10"},
      {"A/B/C/D", "more than three lines"},
      {"A\tB", "\"\\x09\" (line 1)"},
      {"A\xff", "\"\\xFF\" (line 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Message::parse(c.text);
      ADD_FAILURE() << "taken";
    } catch (const MessageError& e) {
      EXPECT_EQ(exitCodeOf(e), 1);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The accented letters are kept in the PC's codes, as capitals where the set has one; the
// outside reads them back as the capitals the large letters draw.
TEST(MessageText, KeepsAccentedLettersInThePCsCodes) {
  // Small and capital ä share the code \x8E, while À has no capital in the set and takes the small
  // letter's \x85, which reads back as À.
  struct Case {
    const char* text;
    std::array<const char*, 3> codes;
    const char* readBack;
  } cases[] = {
      {"José/zoë/François", {"JOS\x90", "ZO\x89", "FRAN\x80OIS"}, "JOSÉ/ZOË/FRANÇOIS"},
      {"ä/Ä/à", {"\x8E", "\x8E", "\x85"}, "Ä/Ä/À"},
      {"À", {"\x85", "", ""}, "À//"},
      {"ÅSA/SIOBHÁN/ÑANDÚ", {"\x8FSA", "SIOBH\xA0N", "\xA5" "AND\xA3"}, "ÅSA/SIOBHÁN/ÑANDÚ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Message m = Message::parse(c.text);
    EXPECT_EQ(m, Message(c.codes[0], c.codes[1], c.codes[2]));
    EXPECT_EQ(m.text(), c.readBack);
    EXPECT_EQ(Message::parse(m.text()), m);
  }
  // A line holds ten letters, however many bytes they take in UTF-8.
  EXPECT_EQ(Message::parse("ÅÅÅÅÅÅÅÅÅÅ")[0], std::string(10, '\x8F'));
}

TEST(MessageText, FoldsLettersTheCharacterSetLacksAndSaysSo) {
  std::vector<FoldedLetter> folded;
  const Message m = Message::parse("Łukasz/Škoda ő/Strauß", &folded);
  EXPECT_EQ(m, Message("LUKASZ", "SKODA O", "STRAUSS"));
  // The note gives the replacement in the case typed, ő as o, though the line keeps a capital O.
  EXPECT_EQ(foldedNote(folded),
            "the message takes Ł as L (line 1), Š as S (line 2), ő as o (line 2), ß as ss "
            "(line 3): the PC's character set has no such letter");
  folded.clear();
  Message::parse("JOSÉ/ÀNGEL", &folded);
  EXPECT_TRUE(folded.empty()) << "letters of the set are not folded";
  EXPECT_EQ(foldedNote(folded), "");
  // The folded letters count towards the line's length.
  EXPECT_THROW(Message::parse("STRAUßBERGß"), MessageError);
}

TEST(MessageText, MakesTheRunAGreetingDiskRun) {
  testing::TestMachine t;
  // No keys are needed: the flag ends up false, as start-up leaves it for a saved greeting disk,
  // and the empty middle line keeps its place.
  PlayAsGreetingDisk(*t.state, {"MERRY", "", "TO ALL"});
  EXPECT_FALSE(t.state->ShowLoopFlag);
  EXPECT_EQ(t.state->MessageLines[0], "MERRY");
  EXPECT_EQ(t.state->MessageLines[1], "");
  EXPECT_EQ(t.state->MessageLines[2], "TO ALL");
}

}  // namespace
}  // namespace yulora
