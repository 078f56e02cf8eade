#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace yulora::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, ProcessLimits limits) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    const int devnull = ::open("/dev/null", O_RDONLY);
    ::dup2(devnull, 0);
    if (limits.addressSpaceBytes != 0) {
      rlimit r{limits.addressSpaceBytes, limits.addressSpaceBytes};
      ::setrlimit(RLIMIT_AS, &r);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  out_ = fds[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !done_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
}

void ChildProcess::signal(int sig) {
  if (pid_ > 0 && !done_) ::kill(pid_, sig);
}

void ChildProcess::drain(int timeoutMs) {
  if (out_ < 0) return;
  pollfd p{out_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return;
  char buf[4096];
  const ssize_t n = ::read(out_, buf, sizeof buf);
  if (n > 0) {
    output_.append(buf, static_cast<std::size_t>(n));
  } else if (n == 0) {
    ::close(out_);
    out_ = -1;
  }
}

bool ChildProcess::waitFor(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return false;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done_) {
    int status = 0;
    rusage usage{};
    const pid_t r = ::wait4(pid_, &status, WNOHANG, &usage);
    if (r == pid_) {
      done_ = true;
      exited_ = WIFEXITED(status);
      exitCode_ = exited_ ? WEXITSTATUS(status) : -1;
      termSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      maxResidentKb_ = usage.ru_maxrss;
      break;
    }
    if (std::chrono::steady_clock::now() >= end) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      done_ = true;
      return false;
    }
    if (out_ >= 0)
      drain(10);
    else
      ::usleep(10'000);
  }
  for (int tries = 0; tries < 50 && out_ >= 0; ++tries) drain(100);
  return true;
}

Finished runToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                  ProcessLimits limits) {
  ChildProcess child(argv, limits);
  Finished f;
  f.inTime = child.waitFor(timeout);
  f.exited = child.exited();
  f.exitCode = child.exitCode();
  f.termSignal = child.termSignal();
  f.output = child.output();
  f.maxResidentKb = child.maxResidentKb();
  return f;
}

int runShell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace yulora::testing
