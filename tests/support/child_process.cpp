/*
 * Runs a program in a process group of its own, while a second thread feeds its input and gathers
 * its output. start() makes the pipes, forks and launches that thread, whose collect() polls until
 * the pipes are closed or a byte on the wake pipe stops it. On the test's side reap() looks for
 * the end and records the status, and waitFor() adds the deadline and the kill. The collected text
 * belongs to the thread until stopCollecting() has joined it, so it is settled only after that.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace yulora::testing {

namespace {

// The tests' environment with the additions, each replacing a variable of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& additions) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so an added HOME=/elsewhere replaces HOME=/root but leaves
    // HOMEPAGE=x alone.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& a : additions) replaced = replaced || a.starts_with(name);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), additions.begin(), additions.end());
  return env;
}

// The pointers lead into the strings' own buffers, so the vector must stay alive and unchanged
// while they are used. execvpe finds the end of the list by the closing null.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// The -1 makes a second call harmless and tells collect() that this end is finished.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, RunOptions options)
    : argv_(argv), options_(std::move(options)) {
  start();
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, ProcessLimits limits)
    : argv_(argv) {
  options_.limits = limits;
  start();
}

void ChildProcess::start() {
  if (argv_.empty()) return;
  // Everything the child needs is made before the fork: the tests may have other threads.
  std::vector<std::string> args = argv_;
  std::vector<std::string> env = environmentWith(options_.environment);
  std::vector<char*> argp = pointersTo(args);
  std::vector<char*> envp = pointersTo(env);
  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
  // O_CLOEXEC keeps these descriptors out of the program that is run; the copies dup2 makes at 0,
  // 1 and 2 lack the flag and so survive the exec.
  if (::pipe2(wake_, O_CLOEXEC) != 0) return;
  if (!options_.passOutput &&
      (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0))
    return;
  if (options_.input && ::pipe2(inPipe, O_CLOEXEC) != 0) return;
  const int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  static constexpr char kCannotRun[] = "cannot run the program: exec failed\n";
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::signal(SIGPIPE, SIG_DFL);
    if (!options_.passOutput) {
      ::dup2(outPipe[1], 1);
      ::dup2(errPipe[1], 2);
    }
    ::dup2(options_.input ? inPipe[0] : devnull, 0);
    if (options_.limits.addressSpaceBytes != 0) {
      rlimit r{options_.limits.addressSpaceBytes, options_.limits.addressSpaceBytes};
      ::setrlimit(RLIMIT_AS, &r);
    }
    ::execvpe(argp[0], argp.data(), envp.data());
    [[maybe_unused]] const ssize_t n = ::write(2, kCannotRun, sizeof kCannotRun - 1);
    ::_exit(127);
  }
  if (pid_ > 0) ::setpgid(pid_, pid_);  // so that a kill of the group cannot come too early
  // The parent must drop its copies of the child's ends: while a write end stayed open here,
  // reading would never come to an end of file.
  closeFd(outPipe[1]);
  closeFd(errPipe[1]);
  closeFd(inPipe[0]);
  ::close(devnull);
  out_.fd = outPipe[0];
  err_.fd = errPipe[0];
  in_ = inPipe[1];
  // Without blocking, a write larger than the room in the pipe returns after a part, and the
  // thread can go on draining the output that the child may be stuck on.
  if (in_ >= 0) ::fcntl(in_, F_SETFL, O_NONBLOCK);
  if (in_ >= 0 && options_.input->empty()) closeFd(in_);
  // After a failed fork all ends are closed, so collect() finds nothing to poll and finishes at
  // once; waitFor() reports the failure.
  if (pid_ < 0) {
    closeFd(out_.fd);
    closeFd(err_.fd);
    closeFd(in_);
  }
  collector_ = std::thread([this] { collect(); });
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !done_) {
    killGroup();
    ::waitpid(pid_, nullptr, 0);
  }
  // Joined even when waitFor() was never called, since destroying a joinable std::thread ends the
  // whole process.
  stopCollecting(std::chrono::seconds(1));
  closeFd(wake_[0]);
  closeFd(wake_[1]);
}

std::string ChildProcess::commandLine() const {
  std::string line;
  for (const std::string& a : argv_) line += (line.empty() ? "" : " ") + a;
  return line;
}

void ChildProcess::signal(int sig) {
  // Once the child is reaped its pid may be given to another process, so nothing is sent after
  // that.
  if (pid_ > 0 && !done_) ::kill(pid_, sig);
}

void ChildProcess::killGroup() {
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);  // in case it left its group
}

// Each piece goes to the stream's own text and to output_, which thus holds both streams in the
// order they were read. An end of file or an error closes the stream; an interrupted read leaves
// it for the next poll.
void ChildProcess::readFrom(Stream& s) {
  char buf[65536];
  const ssize_t n = ::read(s.fd, buf, sizeof buf);
  if (n > 0) {
    s.text.append(buf, static_cast<std::size_t>(n));
    output_.append(buf, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    closeFd(s.fd);
  }
}

void ChildProcess::writeInput() {
  const std::string& text = *options_.input;
  const ssize_t n = ::write(in_, text.data() + inputWritten_, text.size() - inputWritten_);
  if (n > 0) inputWritten_ += static_cast<std::size_t>(n);
  // A full pipe (EAGAIN) waits for the next poll. Any other error, such as EPIPE from a child that
  // stopped reading, gives up the rest; closing after the last byte is what gives the child its
  // end of input.
  if ((n < 0 && errno != EAGAIN && errno != EINTR) || inputWritten_ == text.size()) closeFd(in_);
}

void ChildProcess::collect() {
  // A child that stops reading its input must not end the tests with SIGPIPE.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  while (out_.fd >= 0 || err_.fd >= 0 || in_ >= 0) {
    pollfd p[4];
    nfds_t count = 0;
    for (const Stream* s : {&out_, &err_})
      if (s->fd >= 0) p[count++] = {s->fd, POLLIN, 0};
    if (in_ >= 0) p[count++] = {in_, POLLOUT, 0};
    p[count++] = {wake_[0], POLLIN, 0};
    if (::poll(p, count, -1) < 0) continue;
    bool woken = false;
    for (nfds_t i = 0; i < count; ++i) {
      // A hang-up or error also sets revents, though it was not asked for; the read or write that
      // follows then meets the end and closes the descriptor.
      if (p[i].revents == 0) continue;
      if (p[i].fd == wake_[0]) woken = true;
      else if (p[i].fd == out_.fd) readFrom(out_);
      else if (p[i].fd == err_.fd) readFrom(err_);
      else if (p[i].fd == in_) writeInput();
    }
    // Leaving only after the round lets output that was ready together with the wake byte still be
    // read once.
    if (woken) break;
  }
  // A SIGPIPE of ours still pending goes with the thread's mask; take it so it is not
  // delivered to the tests.
  const timespec none{0, 0};
  while (::sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
  }
  closeFd(out_.fd);
  closeFd(err_.fd);
  closeFd(in_);
  collected_ = true;
}

void ChildProcess::stopCollecting(std::chrono::milliseconds grace) {
  if (!collector_.joinable()) return;
  const auto end = std::chrono::steady_clock::now() + grace;
  while (!collected_ && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The thread may be asleep in a poll without a timeout, so a byte in the wake pipe is needed to
  // get it to the join.
  if (!collected_) {
    const char stop = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &stop, 1);
  }
  collector_.join();
}

// A child that never started counts as ended, so no caller waits for it. wait4 gives the memory
// use along with the status: exit 7 leaves exitCode_ 7 and termSignal_ 0, while a SIGTERM leaves
// -1 and 15.
bool ChildProcess::reap() {
  if (done_ || pid_ <= 0) return true;
  int status = 0;
  rusage usage{};
  if (::wait4(pid_, &status, WNOHANG, &usage) != pid_) return false;
  done_ = true;
  exited_ = WIFEXITED(status);
  exitCode_ = exited_ ? WEXITSTATUS(status) : -1;
  termSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  maxResidentKb_ = usage.ru_maxrss;
  return true;
}

bool ChildProcess::ended() {
  return reap();
}

bool ChildProcess::waitFor(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) {
    ADD_FAILURE() << "could not start " << commandLine();
    return false;
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + timeout;
  while (!reap()) {
    if (Clock::now() >= end) {
      killGroup();
      ::waitpid(pid_, nullptr, 0);
      // The pid has been waited for without reap(), so this keeps the destructor and signal() from
      // using it again. exited_ stays false and exitCode_ -1.
      done_ = true;
      stopCollecting(std::chrono::seconds(1));
      ADD_FAILURE() << commandLine() << "\ndid not end within "
                    << std::chrono::duration<double>(timeout).count()
                    << " s; it was killed with its process group. Its output:\n"
                    << output_;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The program has ended, but a background process that inherited its pipes can keep them open;
  // after five seconds the text so far has to do.
  stopCollecting(std::chrono::seconds(5));
  return true;
}

Finished runToEnd(const std::vector<std::string>& argv, const RunOptions& options) {
  ChildProcess child(argv, options);
  Finished f;
  f.inTime = child.waitFor();
  f.exited = child.exited();
  f.exitCode = child.exitCode();
  f.termSignal = child.termSignal();
  f.output = child.output();
  f.standardOutput = child.standardOutput();
  f.standardError = child.standardError();
  f.maxResidentKb = child.maxResidentKb();
  return f;
}

Finished runToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                  ProcessLimits limits) {
  RunOptions options;
  options.timeout = timeout;
  options.limits = limits;
  return runToEnd(argv, options);
}

std::vector<std::string> shellCommand(const std::string& line) {
  return {"/bin/sh", "-c", line};
}

// With the output passed on and no input there are no pipes to serve, so the collecting thread
// finishes at once and only the exit code is of use.
int runShell(const std::string& command, std::chrono::milliseconds timeout) {
  RunOptions options;
  options.timeout = timeout;
  options.passOutput = true;
  return runToEnd(shellCommand(command), options).exitCode;
}

}  // namespace yulora::testing
