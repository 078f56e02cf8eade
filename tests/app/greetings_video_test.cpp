// `yulora greetings --video` stopped halfway and run again: it makes only the rows that are
// missing, and no file under a greeting's name is ever less than whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "host/decoded_video.h"
#include "support/child_process.h"
#include "support/process_events.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

using testing::kBinary;
using testing::kProgramDisk;

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& f : fs::directory_iterator(dir)) names.insert(f.path().filename().string());
  return names;
}

std::vector<std::string> command(const testing::TempDir& tmp) {
  return {kBinary.string(),
          "greetings",
          (tmp / "list.csv").string(),
          (tmp / "out").string(),
          "--video",
          "-j",
          "1",
          "--disk",
          kProgramDisk.string()};
}

void expectWhole(const fs::path& video) {
  const testing::DecodedVideo v = testing::videoHeaders(video);
  EXPECT_EQ(v.videoCodec, "h264") << video;
  EXPECT_GT(v.duration, 60) << video;
}

TEST(GreetingsVideos, StoppedAndRunAgainItMakesOnlyTheMissingRows) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "two whole recordings under the sanitizers outlast the test's time; the run "
                  "around them is tested with pages";
#endif
  testing::TempDir tmp;
  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\nbob,HAPPY,,\n");
  const fs::path out = tmp / "out";
  fs::file_time_type annMade;
  {
    testing::ChildProcess run(command(tmp));
    // Stopped once the first video is in its place, while the second is being recorded (its
    // files open below the folder).
    ASSERT_TRUE(testing::waitUntil(
        run,
        [&] {
          return fs::exists(out / "ann.mp4") && !fs::exists(out / "bob.mp4") &&
                 testing::anyHoldsFileUnder(out);
        },
        std::chrono::minutes(5)));
    run.signal(SIGINT);
    ASSERT_TRUE(run.waitFor(std::chrono::seconds(60)));
    EXPECT_TRUE(run.exited());
    EXPECT_EQ(run.exitCode(), 130) << run.output();
    annMade = fs::last_write_time(out / "ann.mp4");
  }
  // Whole files under their own names and nothing else: no recording half done, no work folder.
  std::set<std::string> left = namesIn(out);
  EXPECT_TRUE(left.count("index.html"));
  EXPECT_TRUE(left.count("manifest.csv"));
  EXPECT_TRUE(left.count("results.csv"));
  left.erase("index.html");
  left.erase("manifest.csv");
  left.erase("results.csv");
  EXPECT_EQ(left, std::set<std::string>{"ann.mp4"});
  expectWhole(out / "ann.mp4");
  const std::string results = testing::slurp(out / "results.csv");
  EXPECT_NE(results.find("\"2\",\"ann\",\"made\",\"\""), std::string::npos) << results;
  EXPECT_NE(results.find("\"3\",\"bob\",\"not made yet\",\"the run was stopped\""),
            std::string::npos)
      << results;

  const testing::Finished again = testing::runToEnd(command(tmp), std::chrono::minutes(10));
  ASSERT_TRUE(again.inTime);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("1 made, 1 up to date, 0 failed"), std::string::npos) << again.output;
  EXPECT_EQ(fs::last_write_time(out / "ann.mp4"), annMade);
  EXPECT_EQ(namesIn(out), (std::set<std::string>{"ann.mp4", "bob.mp4", "index.html", "manifest.csv",
                                                 "results.csv"}));
  expectWhole(out / "bob.mp4");
}

}  // namespace
}  // namespace yulora
