#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/child_process.h"
#include "support/show_test_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code;
  std::string errors;
};

// Runs the built program with the arguments (as a shell reads them); gives its exit code and
// standard error, which it also keeps in DIR/stderr.txt.
Outcome yulora(const testing::TempDir& dir, const std::string& args) {
  const testing::Finished f = testing::runToEnd(
      testing::shellCommand(std::string(YULORA_BINARY) + " " + args), std::chrono::minutes(5));
  dir.write("stderr.txt", f.standardError);
  return {f.exitCode, f.standardError};
}

long filesIn(const fs::path& dir) {
  if (!fs::exists(dir)) return 0;
  return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

TEST(RecordCommand, WritesNumberedFramesOfTheWholePass) {
  testing::TempDir dir;
  testing::writeTestPictures(dir.path());
  const fs::path frames = dir / "frames";
  // The message makes a one-pass greeting-disk run: no key is needed.
  const Outcome r = yulora(dir, "record --disk " + dir.path().string() + " --frames " +
                                    frames.string() + " --fps 5 --message 'MERRY//TO ALL'");
  ASSERT_EQ(r.code, 0) << r.errors;
  // A pass lasts minutes: at 5 a second, hundreds of frames, numbered from 0 without a gap.
  const long n = filesIn(frames);
  EXPECT_GT(n, 500);
  char last[32];
  std::snprintf(last, sizeof last, "%06ld.png", n - 1);
  EXPECT_TRUE(fs::exists(frames / "000000.png"));
  EXPECT_TRUE(fs::exists(frames / last));
  EXPECT_FALSE(fs::exists(dir / "NAME.DAT"));
}

TEST(RecordCommand, BadInputIsRefusedWithAMessageAndLeavesNothing) {
  testing::TempDir dir;
  testing::writeTestPictures(dir.path());
  testing::TempDir lacking;
  testing::writeTestPictures(lacking.path());
  fs::remove(lacking / "X07C.HSL");
  testing::TempDir full;
  full.write("old.png", "x");
  dir.write("file.txt", "x");
  const std::string disk = " --disk " + dir.path().string();
  struct Case {
    std::string args;
    std::string says;
    int code = 1;
  } cases[] = {
      {"record " + (dir / "out.avi").string() + disk, "must end in .mp4"},
      {"record " + (dir / "out.mp4").string() + disk + " --message 'MERRY/XMAS!'", "\"!\"", 2},
      {"record " + (dir / "out.mp4").string() + " --disk " + lacking.path().string() +
           " --message A",
       "lacks X07C.HSL"},
      {"record " + (dir / "file.txt" / "out.mp4").string() + disk + " --message A",
       "cannot write " + (dir / "file.txt" / "out.mp4").string() + ": Not a directory"},
      {"record --frames " + full.path().string() + disk + " --message A", "not an empty"},
      {"record" + disk + " --message A", "either the video file"},
      {"--headless" + disk + " --message 'TOO MANY LETTERS'", "at most 10", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = yulora(dir, c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    EXPECT_FALSE(fs::exists(dir / "out.mp4"));
    EXPECT_FALSE(fs::exists(dir / "out.avi"));
    EXPECT_FALSE(fs::exists(dir / ".out.mp4.part"));
    EXPECT_EQ(filesIn(full.path()), 1);
  }
}

TEST(ShowWithMessage, PlaysOnePassWithoutTheMenuAndWritesNothing) {
  testing::TempDir dir;
  testing::writeTestPictures(dir.path());
  fs::create_directories(dir / "A");
  dir.write("A/X10C.HSL", "x");  // a program disk: without the message it would wait at the menu
  const long before = filesIn(dir.path());
  const Outcome r = yulora(dir, "--headless --disk " + dir.path().string() + " --drive-a " +
                                    (dir / "A").string() + " --message 'MERRY/CHRISTMAS/TO ALL'");
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(filesIn(dir.path()), before + 1);  // only the captured standard error
}

}  // namespace
}  // namespace yulora
