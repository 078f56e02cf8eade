#include "system/replaced_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "system/temporary_names.h"
#include "support/child_process.h"
#include "support/leftover_name.h"
#include "support/small_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

long entries(const fs::path& dir) {
  return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// Until it is complete the new file is nowhere under a name (where the file system has nameless
// files, as the temp folder's does), so a run killed on the way leaves nothing.
TEST(OutputFile, IsNamelessUntilPlacedAndTheOldFileStaysTillThen) {
  TempDir d;
  d.write("out", "old");
  {
    OutputFile f(d / "out");
    f.write(std::string_view("new and longer"));
    f.writeAt(0, std::vector<std::uint8_t>{'N'});
    EXPECT_EQ(entries(d.path()), 1);
    EXPECT_EQ(d.read("out"), "old");
    f.commit();
  }
  EXPECT_EQ(d.read("out"), "New and longer");
  EXPECT_EQ(entries(d.path()), 1);
  {
    OutputFile dropped(d / "out");
    dropped.write(std::string_view("never placed"));
  }
  EXPECT_EQ(d.read("out"), "New and longer");
  EXPECT_EQ(entries(d.path()), 1);
}

// Fault: NAME.DAT saved with mode 600 came back 644.
TEST(OutputFile, KeepsThePermissionsOfTheFileItReplaces) {
  TempDir d;
  const mode_t mask = ::umask(022);
  d.write("private", "x");
  ::chmod((d / "private").c_str(), 0600);
  d.write("shared", "x");
  ::chmod((d / "shared").c_str(), 0664);
  replaceFile(d / "private", std::string_view("y"));
  replaceFile(d / "shared", std::string_view("y"));
  replaceFile(d / "new", std::string_view("y"));
  ::umask(mask);
  EXPECT_EQ(modeOf(d / "private"), 0600u);
  EXPECT_EQ(modeOf(d / "shared"), 0664u);
  EXPECT_EQ(modeOf(d / "new"), 0644u);
}

TEST(OutputFile, AFullDiskNamesTheFileAndTheCauseAndLeavesTheOldOne) {
  testing::SmallDisk disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  std::ofstream(disk / "out") << "old";
  disk.fill();
  try {
    replaceFile(disk / "out", std::string(100'000, 'x'));
    FAIL() << "written on a full disk";
  } catch (const FileError& e) {
    EXPECT_EQ(e.errnum(), ENOSPC);
    EXPECT_NE(std::string(e.what()).find((disk / "out").string() + ": No space left on device"),
              std::string::npos)
        << e.what();
  }
  std::ifstream in(disk / "out");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(entries(disk.path()), 2);  // the old file and the filler
}

TEST(ReplacedFiles, AllOrNoneTakeTheirNames) {
  TempDir d;
  d.write("a", "old a");
  fs::create_directory(d / "b");  // in the way of the second: its rename fails
  {
    ReplacedFiles files;
    files.stage(d / "a", std::vector<std::uint8_t>{'A'});
    files.stage(d / "c", std::vector<std::uint8_t>{'C'});
    files.commit();
  }
  EXPECT_EQ(d.read("a"), "A");
  EXPECT_EQ(d.read("c"), "C");
  {
    ReplacedFiles files;
    files.stage(d / "b", std::vector<std::uint8_t>{'B'});
    files.stage(d / "c", std::vector<std::uint8_t>{'2'});
    EXPECT_THROW(files.commit(), FileError);
  }
  EXPECT_EQ(d.read("c"), "C");
  EXPECT_TRUE(fs::is_directory(d / "b"));
  EXPECT_EQ(entries(d.path()), 3);  // nothing left beside them
}

// A signal that ends the program first removes what it holds: a file being written under a
// name of its own, a scratch folder with its files.
TEST(TemporaryNames, ASignalThatEndsTheProgramRemovesThemFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    TempDir d;
    d.write(".out.part", "half");
    fs::create_directory(d / "scratch");
    d.write("scratch/X01N.HSL", "picture");
    d.write("kept", "not held");
    const pid_t child = ::fork();
    if (child == 0) {
      holdTemporaryName((d / ".out.part").c_str(), TemporaryKind::File);
      holdTemporaryName((d / "scratch").c_str(), TemporaryKind::Folder);
      removeTemporariesOnSignals();
      ::raise(sig);
      ::_exit(0);  // not reached: the signal ends it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_FALSE(fs::exists(d / ".out.part"));
    EXPECT_FALSE(fs::exists(d / "scratch"));
    EXPECT_TRUE(fs::exists(d / "kept"));
  }
}

TEST(TemporaryNames, AReleasedNameIsNotRemoved) {
  TempDir d;
  d.write("done", "placed");
  const int slot = holdTemporaryName((d / "done").c_str(), TemporaryKind::File);
  releaseTemporaryName(slot);
  removeTemporariesNow();
  EXPECT_TRUE(fs::exists(d / "done"));
}

// Fault: where a file system has no nameless files, a killed run left its hidden temporaries
// for good. The next writer into the folder removes what runs of this computer whose process
// is gone left, and nothing else.
TEST(OutputFile, TheNextWriterRemovesWhatKilledRunsLeftAndNothingElse) {
  pid_t gone = 0;
  {
    testing::ChildProcess ended({"/bin/true"});
    ASSERT_TRUE(ended.waitFor());
    gone = ended.pid();
  }
  const std::string mine = ownerMark();
  const std::string otherHost = "." + std::string("out") + "." + std::to_string(gone) +
                                "@another-computer.abcdef123456";
  struct Case {
    std::string name;
    bool folder;
    bool removed;
  };
  const std::vector<Case> cases = {
      {testing::leftoverName("out", gone, "abcdef123456"), false, true},
      {testing::leftoverName("greetings-work", gone, "Xy12Zq"), true, true},
      {testing::leftoverName("out", ::getpid(), "abcdef123456"), false, false},  // running
      {otherHost, false, false},  // perhaps running elsewhere on a shared folder
      {testing::leftoverName("out", gone, "ab"), false, false},  // not a name of ours
      {"out." + std::to_string(gone) + mine.substr(mine.find('@')) + ".abcdef", false, false},
      {".notes.txt", false, false},
  };
  TempDir d;
  for (const Case& c : cases) {
    if (c.folder) {
      std::filesystem::create_directory(d / c.name);
      d.write(c.name + "/0.mp4", "half a video");
    } else {
      d.write(c.name, "half");
    }
  }
  replaceFile(d / "out", std::string_view("new"));
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(d / c.name), !c.removed) << c.name;
  EXPECT_EQ(d.read("out"), "new");
}

}  // namespace
}  // namespace yulora
