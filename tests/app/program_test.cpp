#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/test_machine.h"

namespace yulora {
namespace {

// Runs the built program headless on a disk; returns its exit code.
int runHeadless(const testing::TempDir& disk, const std::string& extra) {
  const std::string cmd = std::string(YULORA_BINARY) + " --headless --disk " +
                          disk.path().string() + " --drive-a " + (disk / "A").string() + " " +
                          extra + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, GreetingDiskPlaysOnePassAndEnds) {
  testing::TempDir disk;
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, ""), 0);
}

TEST(Program, ProgramDiskWaitsAtTheMenuAndRunsOutOfKeys) {
  testing::TempDir disk;
  std::filesystem::create_directories(disk / "A");
  disk.write("A/X10C.HSL", "x");
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, ""), 3);
  EXPECT_EQ(runHeadless(disk, "--keys E"), 0);
}

TEST(Program, ScreenDumpsAreWrittenAfterEveryStep) {
  testing::TempDir disk;
  disk.write("NAME.DAT", "\"A\",\"B\",\"C\"\r\n\x1a");
  EXPECT_EQ(runHeadless(disk, "--dump-screens " + (disk / "dumps").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(disk / "dumps" / "0001-step01.png"));
  EXPECT_EQ(std::filesystem::file_size(disk / "dumps" / "0014-step14.bin"), 16384u);
}

TEST(Program, BadOptionsAreRefused) {
  testing::TempDir disk;
  EXPECT_NE(runHeadless(disk, "--palette purple"), 0);
  EXPECT_NE(runHeadless(disk, "--keys '\\q'"), 0);
}

}  // namespace
}  // namespace yulora
