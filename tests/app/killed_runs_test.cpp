// Runs killed outright (kill -9), as a crash or an out-of-memory killer would: what they
// started ends with them, and what they left beside their files the next run removes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/process_events.h"
#include "support/random_kills.h"
#include "support/test_machine.h"
#include "support/program_paths.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::Finished;
using testing::runToEnd;
using testing::TempDir;

using testing::kBinary;
using testing::kProgramDisk;

// The live processes whose parent is `parent` (an ended one waiting to be reaped is not).
std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> found;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(e.path() / "stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent && state != 'Z') found.push_back(std::stoi(name));
  }
  return found;
}

bool alive(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Whether every one of the processes has ended within `limit`.
bool allEndWithin(const std::vector<pid_t>& pids, std::chrono::milliseconds limit) {
  return testing::eventually([&] { return std::none_of(pids.begin(), pids.end(), alive); }, limit);
}

std::set<std::string> hiddenIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.starts_with(".")) names.insert(n);
  }
  return names;
}

// Fault: the recorders of a killed `greetings --video` ran on to their end as orphans, and its
// work folder with their half-made videos stayed for good, even through a rerun.
TEST(KilledRuns, AKilledListsRecordersEndWithItAndTheNextRunRemovesItsWorkFolder) {
  TempDir tmp;
  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\nbob,HAPPY,,\n");
  const fs::path out = tmp / "out";
  testing::RunOptions options;
  options.timeout = 5min;
  ChildProcess run({kBinary.string(), "greetings", (tmp / "list.csv").string(), out.string(),
                    "--video", "-j", "2", "--disk", kProgramDisk.string()},
                   options);
  std::vector<pid_t> recorders;
  ASSERT_TRUE(testing::waitUntil(
      run, [&] { return (recorders = childrenOf(run.pid())).size() == 2; }, 2min))
      << run.output();
  ::kill(run.pid(), SIGKILL);  // the parent alone
  ASSERT_TRUE(run.waitFor(10s));
  EXPECT_TRUE(allEndWithin(recorders, 2s)) << "a recorder outlived its list";
  ASSERT_FALSE(hiddenIn(out).empty()) << "the killed run left no work folder to remove";

  const Finished again =
      runToEnd({kBinary.string(), "greetings", (tmp / "list.csv").string(), out.string(), "--disk",
                kProgramDisk.string(), "--web-build", YULORA_WEB_BUILD},
               2min);
  ASSERT_TRUE(again.inTime);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(hiddenIn(out), std::set<std::string>{});
}

// Fault: where a file system has no nameless files (NFS, SMB), each killed run left its hidden
// temporary for good.
TEST(KilledRuns, WithoutNamelessFilesTheNextRunRemovesAKilledRunsTemporary) {
  TempDir out;
  const std::vector<std::string> record = {"/usr/bin/env",
                                           std::string("LD_PRELOAD=") + YULORA_NO_NAMELESS_FILES,
                                           "ASAN_OPTIONS=verify_asan_link_order=0",
                                           kBinary.string(),
                                           "record",
                                           (out / "show.mp4").string(),
                                           "--fps",
                                           "1",
                                           "--message",
                                           "A"};
  {
    testing::RunOptions options;
    options.timeout = 2min;
    ChildProcess killed(record, options);
    ASSERT_TRUE(testing::waitUntil(
        killed, [&] { return !hiddenIn(out.path()).empty(); }, 1min))
        << killed.output();
    killed.signal(SIGKILL);
    ASSERT_TRUE(killed.waitFor(10s));
    ASSERT_EQ(hiddenIn(out.path()).size(), 1u) << killed.output();
  }
  const Finished again = runToEnd(record, 2min);
  ASSERT_TRUE(again.inTime);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(hiddenIn(out.path()), std::set<std::string>{});
  EXPECT_TRUE(fs::exists(out / "show.mp4"));
}

// Fault: a create-disk killed while it wrote into a new folder left a half greeting disk
// there (4 of its 11 files), which plays without its pictures.
TEST(KilledRuns, AGreetingDiskInANewFolderIsWholeOrNotThereAtAll) {
  TempDir tmp;
  fs::create_directory(tmp / "program");
  for (const auto& f : fs::directory_iterator(kProgramDisk))
    fs::copy_file(f.path(), tmp / "program" / f.path().filename());
  tmp.write("program/NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  const fs::path disk = tmp / "disks" / "greeting";
  // Each rename slowed, as on a network file system, so that a kill falls between them.
  const auto makeIt = [&] {
    return std::vector<std::string>{"/usr/bin/env",
                                    std::string("LD_PRELOAD=") + YULORA_SLOW_RENAMES,
                                    "ASAN_OPTIONS=verify_asan_link_order=0",
                                    kBinary.string(),
                                    "create-disk",
                                    disk.string(),
                                    "--disk",
                                    (tmp / "program").string()};
  };
  // How long a run takes here: the kills fall anywhere in it.
  const auto span = testing::timeOfOneRun(makeIt());
  std::set<std::string> files;
  for (const auto& e : fs::directory_iterator(disk)) files.insert(e.path().filename().string());
  ASSERT_EQ(files.size(), 11u);
  fs::remove_all(disk);
  testing::killRunsAtRandom(makeIt(), span, 30, [&](int kill) {
    if (!fs::exists(disk)) return;
    std::set<std::string> there;
    for (const auto& e : fs::directory_iterator(disk)) there.insert(e.path().filename().string());
    ASSERT_EQ(there, files) << "after kill " << kill;
    fs::remove_all(disk);
  });
  // What the killed runs left beside it goes with the next.
  fs::remove_all(disk);
  ASSERT_EQ(runToEnd(makeIt(), 1min).exitCode, 0);
  EXPECT_EQ(hiddenIn(tmp / "disks"), std::set<std::string>{});
}

}  // namespace
}  // namespace yulora
