#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace yulora::testing {

struct ProcessLimits {
  std::size_t addressSpaceBytes = 0;  // 0: none
};

// A program started in the background with its output (both streams) collected.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv, ProcessLimits limits = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void signal(int sig);
  // Waits up to `timeout` for the end; false (and the child killed) when it did not end.
  bool waitFor(std::chrono::milliseconds timeout);

  bool exited() const { return exited_; }
  int exitCode() const { return exitCode_; }      // when exited()
  int termSignal() const { return termSignal_; }  // when killed by a signal, else 0
  const std::string& output() const { return output_; }
  long maxResidentKb() const { return maxResidentKb_; }

 private:
  void drain(int timeoutMs);

  pid_t pid_ = -1;
  int out_ = -1;
  bool done_ = false;
  bool exited_ = false;
  int exitCode_ = -1;
  int termSignal_ = 0;
  long maxResidentKb_ = 0;
  std::string output_;
};

// Runs a program to its end, at most `timeout`; a test fails if it hangs.
struct Finished {
  bool inTime = false;
  bool exited = false;
  int exitCode = -1;
  int termSignal = 0;
  std::string output;
  long maxResidentKb = 0;
};
Finished runToEnd(const std::vector<std::string>& argv,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20),
                  ProcessLimits limits = {});

// Runs a shell command line to its end: its exit code, -1 when it did not exit.
int runShell(const std::string& command);

}  // namespace yulora::testing
