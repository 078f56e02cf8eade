#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace yulora::testing {

struct ProcessLimits {
  std::size_t addressSpaceBytes = 0;  // 0: none
};

// How a program is started. The program is found on the PATH when its name has no slash.
struct RunOptions {
  // Its standard input, which ends after this text; none: /dev/null.
  std::optional<std::string> input;
  // NAME=VALUE, set in the environment it inherits from the tests.
  std::vector<std::string> environment;
  // How long it may take; after that it is killed with everything it started (its process
  // group) and the test fails saying so.
  std::chrono::milliseconds timeout = std::chrono::seconds(20);
  ProcessLimits limits;
  // Its output goes to the tests' own terminal or log instead of being collected.
  bool passOutput = false;
};

// A program started in the background, in a process group of its own, with its standard
// output and standard error collected by a thread of their own, so that a program that
// writes much never waits on the test.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv, RunOptions options = {});
  ChildProcess(const std::vector<std::string>& argv, ProcessLimits limits);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void signal(int sig);
  // Waits up to `timeout` for the end. When it did not end, kills its process group, fails
  // the test and returns false.
  bool waitFor(std::chrono::milliseconds timeout);
  bool waitFor() { return waitFor(options_.timeout); }
  // Whether it has ended, without waiting.
  bool ended();

  pid_t pid() const { return pid_; }
  bool exited() const { return exited_; }
  int exitCode() const { return exitCode_; }      // when exited()
  int termSignal() const { return termSignal_; }  // when killed by a signal, else 0
  // Both streams, as they came; whole once waitFor() returned.
  const std::string& output() const { return output_; }
  const std::string& standardOutput() const { return out_.text; }
  const std::string& standardError() const { return err_.text; }
  long maxResidentKb() const { return maxResidentKb_; }
  std::string commandLine() const;

 private:
  struct Stream {
    int fd = -1;
    std::string text;
  };
  void start();
  bool reap();  // true once it ended
  void collect();
  void readFrom(Stream& s);
  void writeInput();
  void killGroup();
  // Lets the collecting thread finish, stopping it after `grace`: something the program left
  // running may hold the pipes open.
  void stopCollecting(std::chrono::milliseconds grace);

  std::vector<std::string> argv_;
  RunOptions options_;
  pid_t pid_ = -1;
  Stream out_, err_;
  int in_ = -1;
  std::size_t inputWritten_ = 0;
  int wake_[2] = {-1, -1};
  std::thread collector_;
  std::atomic<bool> collected_ = false;
  bool done_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
  int termSignal_ = 0;
  long maxResidentKb_ = 0;
  std::string output_;
};

// Runs a program to its end.
struct Finished {
  bool inTime = false;
  bool exited = false;
  int exitCode = -1;  // -1 unless it exited
  int termSignal = 0;
  std::string output;  // standard output and standard error, as they came
  std::string standardOutput;
  std::string standardError;
  long maxResidentKb = 0;
};
Finished runToEnd(const std::vector<std::string>& argv, const RunOptions& options);
Finished runToEnd(const std::vector<std::string>& argv,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20),
                  ProcessLimits limits = {});

// A command line for the shell, for the tests that need its pipes and redirections.
std::vector<std::string> shellCommand(const std::string& line);

// Runs a shell command line to its end, its output going where the tests' own goes: its exit
// code, -1 when it did not exit.
int runShell(const std::string& command,
             std::chrono::milliseconds timeout = std::chrono::minutes(5));

}  // namespace yulora::testing
