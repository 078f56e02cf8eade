/*
 * Drives the greeting menu and the create-a-disk screen with scripted keys on a test machine, then
 * checks what they leave: text cells, pixels, the message lines in the state and the bytes of
 * NAME.DAT. A script that ends early stops a screen in mid-wait, since the KeysRanOut it raises
 * leaves the machine standing for inspection. Later tests read the saved file back through the
 * start-up code, or make the save fail or meet links.
 */
#include "greeting/greeting_menu.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/exit_codes.h"
#include "core/field_input_screen.h"
#include "show/scenes.h"
#include "show/startup.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using testing::screenText;

// Gives the menu the one-argument signature that runsOutOfKeys takes as a function pointer; the
// lines typed end up in the state's own MessageLines.
void greetingMenu(ShowState& s) {
  CardDesk desk = cardDesk(s);
  GreetingMenu(desk, s.MessageLines);
}

void createGreetingDisk(ShowState& s) {
  CreateGreetingDisk(s.machine, s.MessageLines);
}

// Runs a screen until it returns or, headless, the key script runs out (exit 3).
bool runsOutOfKeys(void (*screen)(ShowState&), testing::TestMachine& t) {
  try {
    screen(*t.state);
    return false;
  } catch (const KeysRanOut& e) {
    EXPECT_EQ(exitCodeOf(e), 3) << e.what();
    return true;
  }
}

// The bounds are inclusive, x 12 to 306 and y 11 to 186, so pixels at x 11, x 307 and y 187 lie
// just outside and show whether a clear went too far.
bool panelIsClear(const Machine& m) {
  for (int y = 11; y <= 186; ++y)
    for (int x = 12; x <= 306; ++x)
      if (m.screen().pixel(x, y) != 0) return false;
  return true;
}

TEST(GreetingMenu, ShowsItsChoicesAndWaitsThroughAnswersOutOfRange) {
  // No key here is 1, 2 or 3, so the menu never returns and the script has to run out.
  testing::TestMachine t("0\r4569");
  ASSERT_TRUE(runsOutOfKeys(greetingMenu, t));
  const ScreenMemory& screen = t.machine->screen();
  EXPECT_EQ(screenText(screen, 9, 9, 25), "1. Create a Greeting Disk");
  EXPECT_EQ(screenText(screen, 11, 9, 25), "2. Create a Greeting Card");
  EXPECT_EQ(screenText(screen, 13, 9, 7), "3. Exit");
  EXPECT_EQ(screenText(screen, 21, 15, 8), "Option: ");
  // The field at column 23 read again after each answer: the cursor blinks there.
  EXPECT_EQ(t.machine->text().row(), 21);
  EXPECT_EQ(t.machine->text().column(), 23);
}

TEST(GreetingMenu, ExitAndGreetingCardClearThePanelAndReturn) {
  // In the second script 7 is out of range, 2 picks the card, and 3 leaves the card driver at its
  // printer choice.
  for (const char* keys : {"3", "7\r23"}) {
    testing::TestMachine t(keys);
    t.machine->fillBox(0, 0, 319, 199, 2);
    greetingMenu(*t.state);
    EXPECT_TRUE(panelIsClear(*t.machine)) << keys;
    // Exit leaves the frame; the card driver (left at its printer choice) clears the screen.
    const int outside = std::string(keys) == "3" ? 2 : 0;
    EXPECT_EQ(t.machine->screen().pixel(11, 11), outside) << keys;
    EXPECT_EQ(t.machine->screen().pixel(307, 186), outside) << keys;
    EXPECT_EQ(t.machine->screen().pixel(12, 187), outside) << keys;
    EXPECT_FALSE(std::filesystem::exists(t.disk / "NAME.DAT")) << keys;
  }
}

// Builds the whole file expected for a message: the text, the byte 0x1A that DOS programs take as
// end of text, then zeros up to 128 bytes. The longest message fits easily: three quoted lines of
// ten letters, two commas and CR LF make 40 bytes, and the mark one more.
std::string nameFile(const std::string& text) {
  std::string bytes = text + '\x1A';
  bytes.resize(128, '\0');
  return bytes;
}

TEST(CreateGreetingDisk, WritesNameDatAsTheTableGivesIt) {
  // Each script ends with a space to answer the wait for a key after the save. Bare Enters still
  // give three quoted, empty fields. \x41 is a plain A: written as a letter after \xA5 it would be
  // read as one more hex digit of the escape.
  struct Case {
    const char* keys;
    std::string bytes;
  } cases[] = {
      {"\r\r\r ", nameFile("\"\",\"\",\"\"\r\n")},
      {"merry\rchristmas\rto all\r ", nameFile("\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n")},
      // Accented letters as the PC stored them: one byte each, in its character set.
      {"josé\rzoë\rfrançois\r ", nameFile("\"JOS\x90\",\"ZO\x89\",\"FRAN\x80OIS\"\r\n")},
      {"åsa\rñandú\rÆLFRIC\r ", nameFile("\"\x8FSA\",\"\xA5\x41ND\xA3\",\"\x92LFRIC\"\r\n")},
  };
  for (const Case& c : cases) {
    testing::TestMachine t(c.keys);
    t.disk.write("NAME.DAT", "\"AN\",\"OLD\",\"ONE\"\r\n\x1A");
    createGreetingDisk(*t.state);
    EXPECT_EQ(t.disk.read("NAME.DAT"), c.bytes) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(t.disk / "NAME.DAT.new"));
  }
  // Checks nameFile itself against a count by hand: 7 + 1 + 11 + 1 + 8 characters and CR LF make
  // 30, so the mark stands at offset 30.
  EXPECT_EQ(cases[1].bytes.size(), 128u);
  EXPECT_EQ(cases[1].bytes.find('\x1A'), 30u);
}

TEST(CreateGreetingDisk, FromTheMenuSavesTheMessageAndKeepsItForTheShow) {
  // 1 picks the disk, then come NOEL, an empty line and JOY; x answers the wait for a key, after
  // which the menu returns instead of asking again.
  testing::TestMachine t("1noel\r\rjoy\rx");
  greetingMenu(*t.state);
  EXPECT_EQ(t.disk.read("NAME.DAT"), nameFile("\"NOEL\",\"\",\"JOY\"\r\n"));
  EXPECT_EQ(t.state->MessageLines[0], "NOEL");
  EXPECT_EQ(t.state->MessageLines[1], "");
  EXPECT_EQ(t.state->MessageLines[2], "JOY");
  EXPECT_TRUE(panelIsClear(*t.machine));
}

TEST(CreateGreetingDisk, AskForTheMessageWithLinesCentredAtColumnTwenty) {
  testing::TestMachine t("abcdefghij\rnoel'\rx");
  ASSERT_TRUE(runsOutOfKeys(createGreetingDisk, t));
  const ScreenMemory& screen = t.machine->screen();
  EXPECT_EQ(screenText(screen, 3, 8, 26), "CREATE-A-DISK INSTRUCTIONS");
  EXPECT_EQ(screenText(screen, 5, 3, 32), "\x04  Type a holiday message on the");
  EXPECT_EQ(screenText(screen, 6, 3, 32), "   following lines. Press ENTER ");
  EXPECT_EQ(screenText(screen, 7, 3, 34), "   after each line.  This message ");
  EXPECT_EQ(screenText(screen, 8, 3, 35), "   will appear on the created disk.");
  // Ten letters fill columns 15 to 24, and the cell on either side is read as well to show it
  // blank. NOEL' has five characters and takes columns 18 to 22, with its middle at 20.
  EXPECT_EQ(screenText(screen, 10, 14, 12), " ABCDEFGHIJ ");
  EXPECT_EQ(screenText(screen, 11, 14, 12), "    NOEL'   ");
  EXPECT_EQ(screenText(screen, 12, 15, 10), "X ________");
  EXPECT_FALSE(std::filesystem::exists(t.disk / "NAME.DAT"));
}

TEST(CreateGreetingDisk, ThenTellsHowToMakeTheDiskAndWaitsForAKey) {
  testing::TestMachine t("merry\rchristmas\rto all\r");
  t.machine->fillBox(0, 0, 319, 199, 1);
  // No key is left for the final wait, so the screen is caught there with its instructions up; the
  // file checked next must therefore be written before the wait.
  ASSERT_TRUE(runsOutOfKeys(createGreetingDisk, t));
  EXPECT_EQ(t.disk.read("NAME.DAT").substr(0, 30), "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n");
  const ScreenMemory& screen = t.machine->screen();
  const struct {
    int row, column;
    std::string text;
  } expected[] = {
      {6, 3, "\x04  Next exit this program."},
      {8, 3, "\x04  Then format a disk."},
      {10, 3, "\x04  Insert your Yulora Disk in"},
      {11, 3, "   drive A and from the A> prompt"},
      {12, 3, "   type:    "},
      {15, 3, "   CREATE A  (for one drive systems)"},
      {17, 3, "           or                  "},
      {19, 3, "   CREATE B  (for two drive systems)"},
      {21, 3, "\x04  Follow screen instructions."},
      {23, 13, "Press any key to continue"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(screenText(screen, e.row, e.column, static_cast<int>(e.text.size())), e.text)
        << "row " << e.row;
  // The typed lines and the first instructions are gone; the title above the box stays.
  EXPECT_EQ(screenText(screen, 12, 15, 10), "          ");
  EXPECT_EQ(screenText(screen, 3, 8, 26), "CREATE-A-DISK INSTRUCTIONS");
  // The box reaches two rows below the panel.
  EXPECT_EQ(screen.pixel(200, 188), 0);
  EXPECT_EQ(screen.pixel(200, 189), 1);
}

TEST(CreateGreetingDisk, StartUpReadsTheSavedLinesBack) {
  testing::TestMachine t("it's\rx-mas\r  - '\rx");
  createGreetingDisk(*t.state);
  // Emptied so that the lines checked below can only come from the file on the disk.
  t.state->MessageLines = {};
  ReadMessageAndProbe(*t.state);
  EXPECT_EQ(t.state->MessageLines[0], "IT'S");
  EXPECT_EQ(t.state->MessageLines[1], "X-MAS");
  EXPECT_EQ(t.state->MessageLines[2], "  - '");
  EXPECT_EQ(t.state->ShowLoopFlag, false);  // a greeting disk: no program disk in drive A
}

TEST(CreateGreetingDisk, AnAccentedMessageReadsBackAsTyped) {
  testing::TestMachine t("josé\rzoë à\rfrançois\rx");
  createGreetingDisk(*t.state);
  const Message typed = t.state->MessageLines;
  t.state->MessageLines = {};
  ReadMessageAndProbe(*t.state);
  EXPECT_EQ(t.state->MessageLines, typed);
  EXPECT_EQ(t.state->MessageLines.text(), "JOSÉ/ZOË À/FRANÇOIS");
}

// The save fails and the program stops, naming the file; the earlier message stays.
void expectSaveFails(testing::TestMachine& t, const std::string& old) {
  try {
    createGreetingDisk(*t.state);
    // FAIL returns from this helper, so the check of the old file is skipped when the save went
    // through.
    FAIL() << "the save should have stopped the program";
  } catch (const DiskError& e) {
    const std::string message = e.what();
    EXPECT_EQ(exitCodeOf(e), 1);
    EXPECT_NE(message.find("NAME.DAT"), std::string::npos) << message;
    EXPECT_NE(message.find(": "), std::string::npos) << message;  // and the reason
  }
  EXPECT_EQ(t.disk.read("NAME.DAT"), old);
}

const std::string kOld = "\"AN\",\"OLD\",\"ONE\"\r\n\x1A";

TEST(CreateGreetingDisk, AFailedSaveStopsTheProgramAndKeepsTheOldFile) {
  testing::TestMachine t("new\r\r\rx");
  t.disk.write("NAME.DAT", kOld);
  // A saved file takes 128 bytes, twice this limit.
  testing::FileSizeLimit full(64);  // the new file cannot be written whole
  expectSaveFails(t, kOld);
}

// Fault: the save wrote through whatever stood under its fixed temporary name, or in the place
// of NAME.DAT itself: a link took the message into another file.
TEST(NameFileSave, LinksAndLeftoversBesideTheFileAreNotWrittenThrough) {
  struct Case {
    const char* what;
    void (*place)(const std::filesystem::path& victim, const std::filesystem::path& disk);
  } cases[] = {
      {"a link left under the old temporary name",
       [](const auto& victim, const auto& disk) {
         std::filesystem::create_symlink(victim, disk / "NAME.DAT.new");
       }},
      {"a hard link left under the old temporary name",
       [](const auto& victim, const auto& disk) {
         std::filesystem::create_hard_link(victim, disk / "NAME.DAT.new");
       }},
      {"NAME.DAT itself a link",
       [](const auto& victim, const auto& disk) {
         std::filesystem::create_symlink(victim, disk / "NAME.DAT");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TestMachine t("new\r\r\rx");
    testing::TempDir elsewhere;
    elsewhere.write("victim", "untouched");
    c.place(elsewhere / "victim", t.disk.path());
    // Counted after the link is placed, so the link is not taken for a file the save left.
    const auto namesBefore = std::distance(std::filesystem::directory_iterator(t.disk.path()), {});
    CreateGreetingDisk(*t.machine, t.state->MessageLines);
    EXPECT_EQ(elsewhere.read("victim"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(t.disk / "NAME.DAT"));
    const std::string saved = t.disk.read("NAME.DAT");
    EXPECT_EQ(saved.size(), 128u);
    EXPECT_EQ(saved.substr(0, 13), "\"NEW\",\"\",\"\"\r\n");
    // Only NAME.DAT joined (when it was not there already): no temporary file is left.
    const auto namesAfter = std::distance(std::filesystem::directory_iterator(t.disk.path()), {});
    EXPECT_LE(namesAfter, namesBefore + 1);
  }
}

TEST(CreateGreetingDisk, AReadOnlyDiskStopsTheProgramAndKeepsTheOldFile) {
  testing::TestMachine t("new\r\r\rx");
  t.disk.write("NAME.DAT", kOld);
  // Without write permission on the folder no name in it can be created or replaced, while read
  // and execute still let the old file be opened.
  std::filesystem::permissions(
      t.disk.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    expectSaveFails(t, kOld);
  } else {
    // Root writes to read-only folders: the save runs as an unprivileged owner of the folder.
    constexpr uid_t kNobody = 65534;
    // Owner permissions count only for the owner, so the folder is handed to the user the child
    // process becomes.
    ASSERT_EQ(::chown(t.disk.path().c_str(), kNobody, kNobody), 0);
    // The rights are dropped in a child process, so the rest of the test run keeps its own. Groups
    // go first, because after setuid the process may no longer change them. Exit code 2 means the
    // drop failed, 1 that a check in the child failed, and 0 that all held.
    EXPECT_EXIT(
        {
          if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            std::_Exit(2);
          expectSaveFails(t, kOld);
          std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(t.disk / "NAME.DAT.new", ec));
}

}  // namespace
}  // namespace yulora
