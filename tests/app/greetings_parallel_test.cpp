// The README's GNU parallel line, run as written with this machine's slots for the four hosts:
// the four shares run side by side, and the merge after them finds the whole list made.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

using testing::kBinary;

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from << " is not in " << s;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The README's shell lines from the one that starts with `start`, up to the first without a
// trailing backslash after it, joined: the command as a shell reads it.
std::string readmeCommand(const std::string& start) {
  std::istringstream lines(slurp(fs::path(YULORA_SOURCE_DIR) / "README.md"));
  std::string command;
  for (std::string line; std::getline(lines, line);) {
    if (command.empty() && !line.starts_with("    " + start)) continue;
    command += line.substr(4);
    if (!command.ends_with("\\")) return command;
    command.pop_back();
  }
  return command;
}

struct Job {
  double start = 0, runtime = 0;
  int exitValue = -1;
};

// parallel's --joblog: a header, then Seq Host Starttime JobRuntime Send Receive Exitval ...
std::vector<Job> jobLog(const fs::path& file) {
  std::istringstream lines(slurp(file));
  std::vector<Job> jobs;
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string seq, host, send, receive;
    Job j;
    f >> seq >> host >> j.start >> j.runtime >> send >> receive >> j.exitValue;
    jobs.push_back(j);
  }
  return jobs;
}

TEST(GreetingsParallel, TheReadmeLineRunsTheSharesSideBySideAndTheMergeFindsThemMade) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "recordings under the sanitizers outlast the test's time";
#endif
  if (!fs::exists("/usr/bin/parallel"))
    GTEST_SKIP() << "GNU parallel is not installed (tools/install-deps.sh installs parallel)";
  testing::TempDir tmp;
  // Two rows a share, each a video but the refused one of share 2.
  tmp.write("friends.csv",
            "file,line1,line2,line3\nann,MERRY,,\nbob,HAPPY,,\ncy,X@,,\ndee,JOLLY,,\n"
            "eve,MERRY,,\nfay,HAPPY,,\ngus,MERRY,,\nhal,JOLLY,,\n");
  const std::string program = " --disk " + (kBinary.parent_path() / "disk").string();
  const auto filled = [&](std::string line) {
    line = replaced(line, "yulora ", kBinary.string() + " ");
    line = replaced(line, "friends.csv", (tmp / "friends.csv").string());
    line = replaced(line, "/shared/greetings", (tmp / "out").string());
    return line + program;
  };
  std::string shares = readmeCommand("parallel ");
  shares = replaced(shares, "1/host1,1/host2,1/host3,1/host4", "4/:");
  shares =
      replaced(filled(replaced(shares, " ::: 0 1 2 3", "")), program, program + " ::: 0 1 2 3");
  testing::RunOptions options;
  options.timeout = std::chrono::minutes(4);
  options.environment = {"HOME=" + tmp.path().string()};  // parallel keeps its notes there
  const testing::Finished ran = testing::runToEnd(
      testing::shellCommand("cd '" + tmp.path().string() + "' && " + shares), options);
  ASSERT_TRUE(ran.inTime) << shares;
  EXPECT_EQ(ran.exitCode, 1) << shares << "\n" << ran.output;  // one share held a refused row

  const std::vector<Job> jobs = jobLog(tmp / "shares.log");
  ASSERT_EQ(jobs.size(), 4u) << slurp(tmp / "shares.log");
  double lastStart = 0, firstEnd = 1e300;
  std::vector<int> codes;
  for (const Job& j : jobs) {
    lastStart = std::max(lastStart, j.start);
    firstEnd = std::min(firstEnd, j.start + j.runtime);
    codes.push_back(j.exitValue);
  }
  EXPECT_LT(lastStart, firstEnd) << "the shares ran one after another:\n"
                                 << slurp(tmp / "shares.log");
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{0, 0, 0, 4}));

  const std::string merge = filled(readmeCommand("yulora greetings friends.csv /shared/greetings"));
  const testing::Finished merged = testing::runToEnd(testing::shellCommand(merge), options);
  EXPECT_EQ(merged.exitCode, 4) << merged.output;
  EXPECT_NE(merged.output.find("0 made, 7 up to date, 1 failed (1 refused)"), std::string::npos)
      << merged.output;
}

}  // namespace
}  // namespace yulora
