// The shipped Slurm job on a real one-node cluster: an array makes the shares of a list, a
// task killed while it records is run again, and the merge after them writes the whole list's
// index and results. Refused rows fail no task.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "greeting_list/csv_records.h"
#include "host/decoded_video.h"
#include "support/process_events.h"
#include "support/slurm_cluster.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

using testing::kBinary;
const fs::path kJob = fs::path(YULORA_SOURCE_DIR) / "packaging/slurm/greetings.sbatch";
// How often a wait asks the cluster.
constexpr auto kAskEvery = std::chrono::milliseconds(100);

// "row state" of each row of a results.csv.
std::vector<std::string> statesIn(const fs::path& results) {
  std::vector<std::string> rows;
  for (const CsvRecord& r : readCsvRecords(slurp(results)))
    rows.push_back(r.fields.at(0) + " " + r.fields.at(2));
  return rows;
}

TEST(GreetingsSlurm, TheShippedJobMakesEveryShareAndItsMergeTheWholeList) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "recordings under the sanitizers outlast the test's time; the shares and the "
                  "merge are tested with pages";
#endif
  testing::SlurmCluster cluster(4);
  if (!cluster.running()) {
    if (cluster.failure().find("is not installed") != std::string::npos)
      GTEST_SKIP() << cluster.failure();
    FAIL() << cluster.failure();
  }
  testing::TempDir tmp;
  // 40 rows, the 13th refused; and two rows for videos.
  std::string pages = "file,line1,line2,line3,email\n";
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::string(1, static_cast<char>('A' + i % 26)) +
                             std::string(1, static_cast<char>('A' + i / 26));
    pages += "friend-" + std::to_string(i) + ",MERRY,CHRISTMAS," +
             (i == 12 ? "TO 13" : "TO " + name) + ",f" + std::to_string(i) + "@example.org\n";
  }
  tmp.write("pages.csv", pages);
  tmp.write("videos.csv", "file,line1,line2,line3\nann,MERRY,,\nbob,HAPPY,,\n");

  // One processor a task, so that the four shares run side by side on the node's four.
  const std::string job =
      " --cpus-per-task=1 --mem-per-cpu=256M --export=ALL,YULORA=" + kBinary.string() + " " +
      kJob.string() + " ";
  const std::string program = " --disk " + (kBinary.parent_path() / "disk").string() +
                              " --web-build " + std::string(YULORA_WEB_BUILD);
  const std::string pageShares =
      cluster.submit("--array=0-3" + job + "pages.csv pages" + program, tmp.path());
  const std::string pageMerge = cluster.submit(
      "--dependency=afterany:" + pageShares + job + "pages.csv pages" + program, tmp.path());
  const std::string videoShares =
      cluster.submit("--array=0-1" + job + "videos.csv videos --video" + program, tmp.path());
  ASSERT_FALSE(pageShares.empty() || pageMerge.empty() || videoShares.empty());

  // The second video's task is killed once it has planned its share, while it records.
  const std::string killed = videoShares + "_1";
  ASSERT_TRUE(testing::eventually(
      [&] {
        return cluster.state(killed) == "RUNNING" && fs::exists(tmp / "videos/results-1-of-2.csv");
      },
      std::chrono::seconds(120), kAskEvery))
      << cluster.state(killed) << "\n"
      << cluster.logs();
  EXPECT_EQ(cluster.run("scancel " + killed, tmp.path()).exitCode, 0);
  EXPECT_EQ(cluster.waitForEnd(killed, std::chrono::seconds(120)), "CANCELLED");
  // Run again as the job's header says, and the merge after both.
  const std::string again = cluster.submit(
      "--array=1 --cpus-per-task=1 --mem-per-cpu=256M --export=ALL,YULORA_SHARDS=2,YULORA=" +
          kBinary.string() + " " + kJob.string() + " videos.csv videos --video" + program,
      tmp.path());
  const std::string videoMerge =
      cluster.submit("--dependency=afterany:" + videoShares + ":" + again + job +
                         "videos.csv videos --video" + program,
                     tmp.path());

  EXPECT_EQ(cluster.waitForEnd(pageMerge, std::chrono::seconds(240)), "COMPLETED")
      << cluster.logs();
  EXPECT_EQ(cluster.exitCode(pageMerge), "0:0");
  for (int i = 0; i < 4; ++i) {
    const std::string task = pageShares + "_" + std::to_string(i);
    EXPECT_EQ(cluster.state(task), "COMPLETED") << task << " (a refused row fails no task)";
  }
  EXPECT_EQ(cluster.waitForEnd(videoMerge, std::chrono::seconds(240)), "COMPLETED")
      << cluster.logs();
  EXPECT_EQ(cluster.state(videoShares + "_0"), "COMPLETED");
  EXPECT_EQ(cluster.state(again + "_1"), "COMPLETED");

  // The merge's results: every row of the list, as the shares left them.
  std::vector<std::string> expected = {"row state"};
  for (int row = 2; row <= 41; ++row)
    expected.push_back(std::to_string(row) + (row == 14 ? " refused" : " up to date"));
  EXPECT_EQ(statesIn(tmp / "pages/results.csv"), expected);
  const std::string index = slurp(tmp / "pages/index.html");
  EXPECT_NE(index.find("40 rows: 39 up to date, 1 refused."), std::string::npos)
      << index.substr(0, 1500);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(index.find("href=\"./friend-" + std::to_string(i) + ".html\"") != std::string::npos,
              i != 12)
        << i;
  for (int share = 0; share < 4; ++share)
    EXPECT_TRUE(fs::exists(tmp / ("pages/results-" + std::to_string(share) + "-of-4.csv")));

  EXPECT_EQ(statesIn(tmp / "videos/results.csv"),
            (std::vector<std::string>{"row state", "2 up to date", "3 up to date"}));
  for (const char* video : {"ann.mp4", "bob.mp4"}) {
    const testing::DecodedVideo v = testing::videoHeaders(tmp / "videos" / video);
    EXPECT_EQ(v.videoCodec, "h264") << video;
    EXPECT_GT(v.duration, 60) << video;
  }
  // The kill left nothing half made: no hidden file, no work folder.
  for (const auto& f : fs::directory_iterator(tmp / "videos"))
    EXPECT_NE(f.path().filename().string().front(), '.') << f.path();
}

}  // namespace
}  // namespace yulora
