/*
 * Starts the built program as a child process on throwaway disks and judges it from outside, by
 * its exit code, its output and the files it leaves. Tests that need only the exit code go through
 * runHeadless, which sees that the test pictures are there; the others make their own arguments
 * and read the output as well. No test shares a temporary disk with another, though some run the
 * program twice on one. The pace test alone plays the disk beside the binary.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/show_test_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Runs the built program headless on a disk of the test pictures; returns its exit code.
int runHeadless(const testing::TempDir& disk, const std::string& extra) {
  // A second run on the same disk finds X01N.HSL and keeps the pictures already there.
  if (!std::filesystem::exists(disk / "X01N.HSL")) testing::writeTestPictures(disk.path());
  const std::string cmd = std::string(YULORA_BINARY) + " --headless --disk " +
                          disk.path().string() + " --drive-a " + (disk / "A").string() + " " +
                          extra;
  return testing::runToEnd(testing::shellCommand(cmd), std::chrono::minutes(2)).exitCode;
}

TEST(Program, GreetingDiskPlaysOnePassAndEnds) {
  testing::TempDir disk;
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, ""), 0);
}

TEST(Program, ProgramDiskWaitsAtTheMenuAndRunsOutOfKeys) {
  testing::TempDir disk;
  std::filesystem::create_directories(disk / "A");
  // The one byte is no picture: the file only has to be there for the program to wait at the menu,
  // where a run without keys ends with 3 and the key E ends it with 0.
  disk.write("A/X10C.HSL", "x");
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, ""), 3);
  EXPECT_EQ(runHeadless(disk, "--keys E"), 0);
}

// --message and --keys take UTF-8: the accented letters are the PC's codes, as NAME.DAT keeps
// them, and a letter the PC lacks becomes its plain one, told on standard error.
TEST(Program, AccentedMessagesPlayAsTheirNameFileAndFoldedLettersAreTold) {
  testing::TempDir typed, saved;
  testing::writeTestPictures(typed.path());
  testing::writeTestPictures(saved.path());
  // The file holds the PC's codes: é is typed small but kept as the capital, 0x90, while à stays
  // small, 0x85, for code page 437 has no capital À.
  saved.write("NAME.DAT", "\"JOS\x90\",\"LUKASZ\",\"\x85\"\r\n\x1a");
  // The arguments go to the program as a list, with no shell command to quote them for, so
  // backslashes and accents are given as written. Unlike runHeadless, this writes no pictures:
  // they must be on the disk beforehand.
  const auto run = [](const testing::TempDir& disk, std::vector<std::string> more) {
    std::vector<std::string> argv = {YULORA_BINARY, "--headless", "--disk", disk.path().string(),
                                     "--drive-a", (disk / "A").string(), "--dump-screens",
                                     (disk / "dumps").string()};
    argv.insert(argv.end(), more.begin(), more.end());
    return testing::runToEnd(argv, std::chrono::minutes(2));
  };
  const testing::Finished message = run(typed, {"--message", "José/Łukasz/à"});
  EXPECT_EQ(message.exitCode, 0) << message.output;
  EXPECT_NE(message.standardError.find("the message takes Ł as L (line 2)"), std::string::npos)
      << message.standardError;
  EXPECT_EQ(run(saved, {}).exitCode, 0);
  EXPECT_TRUE(typed.read("dumps/0014-step14.bin") == saved.read("dumps/0014-step14.bin"))
      << "the finale differs from the saved message's";

  testing::TempDir program;
  testing::writeTestPictures(program.path());
  std::filesystem::create_directories(program / "A");
  program.write("A/X10C.HSL", "x");
  // The doubled backslashes leave \r as two characters, which the program itself reads as Enter; Ø
  // is the first line and the other two are empty.
  const testing::Finished keys = run(program, {"--keys", "1Ø\\r\\r\\rE"});
  EXPECT_EQ(keys.exitCode, 0) << keys.output;
  EXPECT_NE(keys.standardError.find("the keys type Ø as O"), std::string::npos)
      << keys.standardError;
}

TEST(Program, ScreenDumpsAreWrittenAfterEveryStep) {
  testing::TempDir disk;
  disk.write("NAME.DAT", "\"A\",\"B\",\"C\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, "--dump-screens " + (disk / "dumps").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(disk / "dumps" / "0001-step01.png"));
  EXPECT_EQ(std::filesystem::file_size(disk / "dumps" / "0014-step14.bin"), 16384u);
}

// The pace of the program disk's show: every song flows, each play at least 0.15 s before
// the notes queued earlier run out.
TEST(Program, ThePaceReportOfTheProgramDiskShowsNoSilentGapAndRoomToSpare) {
  const std::string disk = (std::filesystem::path(YULORA_BINARY).parent_path() / "disk").string();
  const testing::Finished ran =
      testing::runToEnd({YULORA_BINARY, "--pace-report", "--disk", disk}, std::chrono::minutes(2));
  ASSERT_TRUE(ran.inTime);
  const std::string& report = ran.standardOutput;
  ASSERT_EQ(ran.exitCode, 0) << ran.standardError;
  const std::size_t tight = report.rfind("tightest margin: ");
  ASSERT_NE(tight, std::string::npos) << report;
  // 17 is the length of the text searched for; stod reads the number after it and stops at the
  // first character that is not part of it.
  EXPECT_GE(std::stod(report.substr(tight + 17)), 0.15) << report.substr(tight);
  const std::string last = "silent gaps: 0, longest: 0.000 s\n";
  // The smaller of the two sizes keeps the start from going below zero: a report shorter than the
  // line is compared whole and fails.
  EXPECT_EQ(report.substr(report.size() - std::min(report.size(), last.size())), last)
      << report.substr(tight);
}

TEST(Program, BadOptionsAreRefused) {
  testing::TempDir disk;
  EXPECT_NE(runHeadless(disk, "--palette purple"), 0);
  EXPECT_NE(runHeadless(disk, "--keys '\\q'"), 0);
}

// Every command that plays a disk refuses a missing disk, or one lacking a picture, before it
// starts, and says so the same way.
TEST(Program, EveryCommandRefusesAMissingOrIncompleteDiskAlike) {
  testing::TempDir tmp;
  const std::filesystem::path lacking = tmp / "lacking";
  std::filesystem::create_directories(lacking);
  testing::writeTestPictures(lacking);
  std::filesystem::remove(lacking / "X07C.HSL");
  tmp.write("lacking/NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  const std::string out = tmp.path().string();
  const char* commands[] = {
      "--headless --keys E --disk DISK",
      "record OUT/v.mp4 --message A --disk DISK",
      "record --frames OUT/frames --disk DISK",
      "create-disk OUT/greeting --disk DISK",
      "create-disk --web OUT/g.html --message A --disk DISK",
      "web-program OUT/p.html --disk DISK",
  };
  struct Disk {
    std::string path;
    std::string says;
  } disks[] = {{out + "/nonexistent", "the disk is missing: no folder " + out + "/nonexistent"},
               {lacking.string(), "the disk " + lacking.string() + " lacks X07C.HSL"}};
  for (const Disk& d : disks) {
    // Each command is copied, so its DISK and OUT can be filled in anew for the second disk.
    for (std::string c : commands) {
      c.replace(c.find("DISK"), 4, d.path);
      if (const auto at = c.find("OUT"); at != std::string::npos) c.replace(at, 3, out);
      SCOPED_TRACE(c);
      const testing::Finished r =
          testing::runToEnd(testing::shellCommand(std::string(YULORA_BINARY) + " " + c));
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_NE(r.output.find(d.says), std::string::npos) << r.output;
      EXPECT_EQ(r.output.find("Disk not ready"), std::string::npos) << r.output;
    }
  }
  // Looked at after all twelve runs: a refused command must not leave a folder or a video begun.
  EXPECT_FALSE(std::filesystem::exists(tmp / "greeting"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "v.mp4"));
}

}  // namespace
}  // namespace yulora
