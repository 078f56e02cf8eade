#include <gtest/gtest.h>

#include "show/songs.h"
#include "support/command_line.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_NE(runPlay("--song ride C"), 0);  // a song or strings, not both
  EXPECT_NE(runPlay(""), 0);
  ASSERT_EQ(runPlay("--song ride --sound-log " + log), 0);
  EXPECT_EQ(dir.read("s.log").substr(0, 8), "0 1397 8");  // octave 4: F
}

TEST(SongCommands, EveryListedSongPlaysIntoAWavFile) {
  testing::TempDir dir;
  for (const NamedSong& song : songNames()) {
    const std::string name(song.name);
    const fs::path wav = dir / (name + ".wav");
    ASSERT_EQ(runPlay("--song " + name + " --wav " + wav.string()), 0) << name;
    // More than the 44-byte header: the song's notes.
    EXPECT_GT(fs::file_size(wav), 48000u) << name;
  }
}

}  // namespace
}  // namespace yulora
