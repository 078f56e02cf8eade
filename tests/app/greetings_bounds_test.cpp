// `yulora greetings` against lists of any shape within its limits, and the words it takes on
// its command line: bounded memory, and a clear refusal of what it does not take.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/small_disk.h"
#include "support/test_machine.h"
#include "support/program_paths.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Finished;
using testing::TempDir;

using testing::kBinary;
using testing::kProgramDisk;

// The program's own libraries take about 200 MB of address space before it reads a byte.
constexpr std::size_t kAddressSpace = std::size_t{600} << 20;
constexpr long kMostResidentKb = 200 * 1024;

std::vector<std::string> greetings(const TempDir& tmp, const std::vector<std::string>& more) {
  std::vector<std::string> args = {
      kBinary.string(),       "greetings",     (tmp / "list.csv").string(),
      (tmp / "out").string(), "--disk",        kProgramDisk.string(),
      "--web-build",          YULORA_WEB_BUILD};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Fault: 30 rows of a million empty columns (31 MB, inside the list's 64 MB) took 3.8 GB.
TEST(GreetingsBounds, AnyListWithinTheLimitsIsReadInBoundedMemory) {
  struct Case {
    std::string name;
    std::string header;
    std::string row;
    int rows;
    std::string says;  // empty: read, and every row refused for its "!"
  } cases[] = {
      {"a million columns", "file,line1,line2,line3" + std::string(999'996, ','),
       ",A!,," + std::string(999'996, ','), 30, "row 1: a row of more than 256 fields"},
      {"as wide as a list may be", "file,line1,line2,line3" + std::string(252, ',') + "notes",
       "r,A!,," + std::string(252, ',') + std::string(200, 'n'), 950, ""},
      {"as long as a list may be", "file,line1,line2,line3,email",
       "r,MERRY!,CHRISTMAS,TO ALL,someone.somewhere@example.org", 24'999, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    {
      std::ofstream list(tmp / "list.csv", std::ios::binary);
      list << c.header << "\n";
      for (int i = 0; i < c.rows; ++i) list << i << c.row << "\n";
    }
    testing::ProcessLimits limits;
#if !defined(__SANITIZE_ADDRESS__)
    limits.addressSpaceBytes = kAddressSpace;  // the sanitizer needs far more address space
#endif
    const Finished r = testing::runToEnd(greetings(tmp, {}), 2min, limits);
    ASSERT_TRUE(r.inTime);
    EXPECT_EQ(r.exitCode, c.says.empty() ? 4 : 1) << r.output.substr(0, 2000);  // 4: refused
    if (!c.says.empty())
      EXPECT_NE(r.standardError.find(c.says), std::string::npos) << r.output;
    else
      EXPECT_NE(r.standardOutput.find("0 made, 0 up to date"), std::string::npos)
          << r.standardOutput;
#if !defined(__SANITIZE_ADDRESS__)  // which holds freed memory back
    EXPECT_LE(r.maxResidentKb, kMostResidentKb);
#endif
  }
}

// Fault: a recording that failed for a full disk said only "the recorder ended with exit
// code 1": its errors went to a file on that very disk.
TEST(GreetingsBounds, ARecordingThatFailsForAFullDiskSaysSoInItsRow) {
  TempDir tmp;
  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\n");
  testing::SmallDisk disk(2 << 20);
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  std::vector<std::string> args = greetings(tmp, {"--video", "-j", "1"});
  args[3] = (disk / "out").string();
  const Finished r = testing::runToEnd(args, 5min);
  ASSERT_TRUE(r.inTime);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.standardError.find("row 2: "), std::string::npos) << r.output;
  EXPECT_NE(r.standardError.find("No space left on device"), std::string::npos) << r.output;
}

// Fault: "+1/3" and " 1/3" were taken for the share 1/3.
TEST(GreetingsBounds, AShareIsPlainDigits) {
  TempDir tmp;
  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\n");
  for (const char* shard : {"+1/3", " 1/3", "1/+3", "1/3 ", "0x1/3", "-0/3", "1/3/3", "/3"}) {
    SCOPED_TRACE(shard);
    const Finished r = testing::runToEnd(greetings(tmp, {"--shard", shard}), 1min);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("--shard"), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace yulora
