// The tests' one way to run a program: what it hands over, what it gives back, and that a
// program that hangs ends with everything it started and fails the test that ran it.
#include "support/child_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/process_events.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

using namespace std::chrono_literals;
using testing::Finished;
using testing::RunOptions;
using testing::runToEnd;
using testing::shellCommand;

TEST(ChildProcess, HandsOverArgumentsInputAndEnvironmentAndKeepsTheStreamsApart) {
  RunOptions o;
  o.input = "typed\nlines\n";
  o.environment = {"YULORA_TEST_WORD=given", "HOME=/elsewhere"};
  // An argument with blanks and quotes reaches the program as one, untouched.
  const Finished f = runToEnd({"/bin/sh", "-c",
                               "printf '%s|' \"$1\" \"$YULORA_TEST_WORD\" \"$HOME\"; cat; "
                               "echo oops >&2; exit 7",
                               "sh", "it's \"one\" arg"},
                              o);
  EXPECT_TRUE(f.inTime);
  EXPECT_TRUE(f.exited);
  EXPECT_EQ(f.exitCode, 7);
  EXPECT_EQ(f.standardOutput, "it's \"one\" arg|given|/elsewhere|typed\nlines\n");
  EXPECT_EQ(f.standardError, "oops\n");
  EXPECT_EQ(f.output, f.standardOutput + f.standardError);
}

TEST(ChildProcess, WithoutInputItReadsAnEndAtOnce) {
  const Finished f = runToEnd({"cat"});
  EXPECT_TRUE(f.inTime);
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_EQ(f.output, "");
}

// More than a pipe holds, both ways: neither side may wait on the other.
TEST(ChildProcess, MuchInputAndOutputFlowWithoutAStall) {
  RunOptions o;
  o.input = std::string(4 << 20, 'x');
  o.timeout = 60s;
  const Finished f = runToEnd({"/bin/sh", "-c", "cat; head -c 1048576 /dev/zero >&2"}, o);
  ASSERT_TRUE(f.inTime);
  EXPECT_EQ(f.standardOutput, *o.input);
  EXPECT_EQ(f.standardError.size(), 1u << 20);
}

// A program that stops reading its input early must not take the tests down with SIGPIPE.
TEST(ChildProcess, AProgramThatReadsNoInputLeavesTheTestsRunning) {
  RunOptions o;
  o.input = std::string(4 << 20, 'x');
  const Finished f = runToEnd({"/bin/true"}, o);
  EXPECT_TRUE(f.inTime);
  EXPECT_EQ(f.exitCode, 0);
}

TEST(ChildProcess, SaysWhichSignalEndedIt) {
  const Finished f = runToEnd(shellCommand("kill -TERM $$"));
  EXPECT_TRUE(f.inTime);
  EXPECT_FALSE(f.exited);
  EXPECT_EQ(f.exitCode, -1);
  EXPECT_EQ(f.termSignal, SIGTERM);
}

TEST(ChildProcess, AProgramNotFoundEndsWith127AndSaysSo) {
  const Finished f = runToEnd({"/nonexistent/program"});
  EXPECT_EQ(f.exitCode, 127);
  EXPECT_NE(f.standardError.find("cannot run"), std::string::npos) << f.standardError;
}

// Fault guarded: a hung program held the whole test run, and what it had started lived on.
TEST(ChildProcess, AProgramThatOutlastsItsTimeIsKilledWithWhatItStartedAndFailsTheTest) {
  testing::TempDir dir;
  const std::string pidFile = (dir / "pid").string();
  RunOptions o;
  o.timeout = 500ms;
  Finished f;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(
      f = runToEnd(shellCommand("sleep 60 & echo $! >" + pidFile + "; echo started; wait"), o),
      "did not end within 0.5 s");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(f.inTime);
  EXPECT_EQ(f.output, "started\n");
  const std::string pid = dir.read("pid");
  ASSERT_FALSE(pid.empty());
  // The sleep it started is gone too (a zombie at most, until its new parent reaps it).
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    const std::filesystem::path proc = "/proc/" + pid.substr(0, pid.find('\n'));
    std::string state;
    std::getline(std::ifstream(proc / "stat"), state);
    gone = state.empty() || state.find(") Z") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(gone) << "the program's child still runs";
}

TEST(ChildProcess, ABackgroundRunEndsOnASignalAndIsKilledIfLeftRunning) {
  testing::TempDir dir;
  const std::string ready = (dir / "ready").string();
  // Signalled once its trap is set, which it says with a file.
  testing::ChildProcess interrupted(
      shellCommand("trap 'exit 130' INT; : >" + ready + "; while :; do sleep 0.05; done"));
  ASSERT_TRUE(testing::waitUntil(interrupted, [&] { return std::filesystem::exists(ready); }));
  interrupted.signal(SIGINT);
  ASSERT_TRUE(interrupted.waitFor(10s));
  EXPECT_TRUE(interrupted.exited());
  EXPECT_EQ(interrupted.exitCode(), 130);

  const auto start = std::chrono::steady_clock::now();
  { testing::ChildProcess forgotten({"sleep", "60"}); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(ChildProcess, RunShellPassesTheOutputOnAndGivesTheExitCode) {
  EXPECT_EQ(testing::runShell("exit 3"), 3);
  EXPECT_EQ(testing::runShell("kill -KILL $$"), -1);
}

}  // namespace
}  // namespace yulora
