#include <gtest/gtest.h>

#include "support/command_line.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Runs "yulora play ..." headless; returns the exit code.
int runPlay(const std::string& args) {
  return testing::runCommandLine("play --headless " + args);
}

TEST(SongCommands, PlaysStringsInOrderWithTheStateCarriedAcross) {
  testing::TempDir dir;
  const std::string log = (dir / "s.log").string();
  ASSERT_EQ(runPlay("MBT200O3L8G E --sound-log " + log), 0);
  // The second string plays E in octave 3 at tempo 200, as the first left them.
  EXPECT_EQ(dir.read("s.log"), "0 784 76\n76 0 10\n86 659 76\n162 0 10\n");
}

TEST(SongCommands, ABadStringPlaysNothing) {
  testing::TempDir dir;
  const std::string log = (dir / "s.log").string();
  EXPECT_EQ(runPlay("MBCDE C9X --sound-log " + log), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "s.log"));
}

TEST(SongCommands, SongsAreChosenByName) {
  testing::TempDir dir;
  const std::string log = (dir / "s.log").string();
  EXPECT_EQ(runPlay("--song nosuch --sound-log " + log), 2);
  EXPECT_NE(runPlay("--song x08c C"), 0);  // a song or strings, not both
  EXPECT_NE(runPlay(""), 0);
  ASSERT_EQ(runPlay("--song x08c --sound-log " + log), 0);
  EXPECT_EQ(dir.read("s.log").substr(0, 8), "0 1397 8");  // octave 4: F
}

}  // namespace
}  // namespace yulora
