#include "greeting_list/greeting_videos.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include "greeting_list/list_errors.h"
#include "host/interrupt.h"
#include "system/unix_fd.h"

extern char** environ;

namespace yulora {

namespace fs = std::filesystem;

namespace {

// What a job writes to its errors: only its last line is told, so only the end is read.
constexpr std::size_t kErrorsTail = 64 * 1024;

// A recorder of its own: its standard error goes into `errors`, and it is sent SIGTERM (which
// removes its temporaries) the moment this process ends, even when this one is killed.
pid_t start(const fs::path& program, const VideoJob& job, const UnixFd& errors) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), job.args.begin(), job.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string cannot = "cannot run " + program.string() + ": ";
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid < 0) throw VideoJobError(cannot + std::strerror(errno));
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
    const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (none < 0 || ::dup2(none, 0) < 0 || ::dup2(none, 1) < 0 || ::dup2(errors.get(), 2) < 0)
      ::_exit(127);
    ::execve(program.c_str(), argv.data(), environ);
    const char* why = ::strerrordesc_np(errno);  // a fixed text: no locale, no memory
    if (!why) why = "unknown error";
    [[maybe_unused]] ssize_t n = ::write(2, cannot.data(), cannot.size());
    n = ::write(2, why, std::strlen(why));
    ::_exit(127);
  }
  return pid;
}

// In memory, not on a disk: a recorder that fails for a full disk can still say so.
UnixFd errorsFile() {
  UnixFd fd(::memfd_create("recorder errors", MFD_CLOEXEC));
  if (!fd.ok())
    throw VideoJobError(std::string("cannot start a recording: ") + std::strerror(errno));
  return fd;
}

std::string lastLine(const UnixFd& errors) {
  struct stat st {};
  if (::fstat(errors.get(), &st) != 0) return {};
  const auto size = static_cast<std::size_t>(st.st_size);
  const std::size_t from = size > kErrorsTail ? size - kErrorsTail : 0;
  std::string text(size - from, '\0');
  const ssize_t n = ::pread(errors.get(), text.data(), text.size(), static_cast<off_t>(from));
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::string last;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(at, nl - at);
    if (line.find_first_not_of(" \r") != std::string::npos) last = line;
    at = nl + 1;
  }
  for (const std::string_view prefix : {"yulora record: ", "yulora: "})
    if (last.starts_with(prefix)) {
      last.erase(0, prefix.size());
      break;
    }
  return last;
}

VideoJobEnd endOf(int status) {
  if (WIFSIGNALED(status)) return {-1, WTERMSIG(status), {}};
  return {WEXITSTATUS(status), 0, {}};
}

}  // namespace

bool runVideoJobs(const fs::path& program, const std::vector<VideoJob>& jobs, int parallel,
                  const std::function<void(std::size_t, VideoJobEnd)>& done) {
  struct Running {
    std::size_t job;
    UnixFd errors;
  };
  std::map<pid_t, Running> running;
  std::size_t next = 0;
  bool stopping = false;
  while (!running.empty() || (!stopping && next < jobs.size())) {
    if (!stopping && interruptRequested()) {
      stopping = true;
      // Those started from a terminal heard Ctrl+C already; a request sent to this process
      // alone is passed on.
      for (const auto& [pid, job] : running) kill(pid, SIGTERM);
    }
    while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      UnixFd errors = errorsFile();
      const pid_t pid = start(program, jobs[next], errors);
      running.emplace(pid, Running{next, std::move(errors)});
      ++next;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      throw VideoJobError(std::string("cannot wait for a recording: ") + std::strerror(errno));
    }
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    const std::size_t job = it->second.job;
    VideoJobEnd end = endOf(status);
    end.said = lastLine(it->second.errors);
    running.erase(it);
    done(job, end);
  }
  return !stopping;
}

}  // namespace yulora
