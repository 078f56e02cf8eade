/*
 * Checks, on temporary folders and fixed strings, where the program's own files are looked for and
 * where the user's files go.
 */
#include "app/program_files.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(ProgramFiles, TheDiskBesideTheExecutableElseTheInstalledOne) {
  TempDir d;
  fs::create_directories(d / "build/disk");
  fs::create_directories(d / "prefix/bin");
  fs::create_directories(d / "prefix/share/yulora/disk");
  fs::create_directories(d / "bare");

  const ProgramFiles build = findProgramFiles(d / "build");
  EXPECT_EQ(build.dir, d / "build");
  EXPECT_FALSE(build.installed);

  // With no disk in prefix/bin yet, the search goes up one level to prefix/share/yulora; creating
  // prefix/bin/disk earlier would change this answer.
  const ProgramFiles installed = findProgramFiles(d / "prefix/bin");
  EXPECT_EQ(installed.dir, d / "prefix/share/yulora");
  EXPECT_TRUE(installed.installed);

  // A disk beside the executable wins over an installed one.
  fs::create_directories(d / "prefix/bin/disk");
  EXPECT_EQ(findProgramFiles(d / "prefix/bin").dir, d / "prefix/bin");

  // Neither bare/disk nor share/yulora/disk beside bare exists.
  EXPECT_FALSE(findProgramFiles(d / "bare").installed);
}

TEST(ProgramFiles, UserFilesFollowXdgDataHomeOnlyWhenItIsAbsolute) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
  };
  // Unset, empty and relative first values all fall back to .local/share under the home folder;
  // /data is kept and gets yulora appended.
  const Case cases[] = {
      {"/data", "/home/u", "/data/yulora"},
      {nullptr, "/home/u", "/home/u/.local/share/yulora"},
      {"", "/home/u", "/home/u/.local/share/yulora"},
      {"relative/data", "/home/u", "/home/u/.local/share/yulora"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(userFilesDir(c.xdg, c.home), fs::path(c.dir)) << (c.xdg ? c.xdg : "(unset)");
}

}  // namespace
}  // namespace yulora
