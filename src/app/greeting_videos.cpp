/*
 * Runs a list of recordings as child processes and reports how each one ended. One loop starts
 * children up to the limit, blocks until one of them ends, and maps its pid back to the job's
 * place in the list. A stop request ends the starting but not the waiting, so children already
 * running are still collected.
 */
#include "app/greeting_videos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>

#include "host/interrupt.h"
#include "system/program_exit.h"

extern char** environ;

namespace yulora {

namespace fs = std::filesystem;

namespace {

// Turns the exception into a flag, so that the loop can go on to collect its children instead of
// unwinding past them.
bool interrupted() {
  try {
    throwIfInterrupted();
  } catch (const ProgramExit&) {
    return true;
  }
  return false;
}

pid_t start(const fs::path& program, const VideoJob& job) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), job.args.begin(), job.args.end());
  // The pointers lead into the strings of words, which must not grow or change until the spawn is
  // done; posix_spawn needs the closing null.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, job.errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  pid_t pid = -1;
  const int e = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (e != 0)
    throw ProgramExit{kExitError, "cannot run " + program.string() + ": " + std::strerror(e)};
  return pid;
}

VideoJobEnd endOf(int status) {
  // A job ended by SIGKILL gives {-1, 9}; one that exits with 3 gives {3, 0}.
  if (WIFSIGNALED(status)) return {-1, WTERMSIG(status)};
  return {WEXITSTATUS(status), 0};
}

}  // namespace

bool runVideoJobs(const fs::path& program, const std::vector<VideoJob>& jobs, int parallel,
                  const std::function<void(std::size_t, VideoJobEnd)>& done) {
  std::map<pid_t, std::size_t> running;
  std::size_t next = 0;
  bool stopping = false;
  while (!running.empty() || (!stopping && next < jobs.size())) {
    if (!stopping && interrupted()) {
      stopping = true;
      // Those started from a terminal heard Ctrl+C already; a request sent to this process
      // alone is passed on.
      for (const auto& [pid, job] : running) kill(pid, SIGTERM);
    }
    while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      running.emplace(start(program, jobs[next]), next);
      ++next;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      // A signal can break off the wait; going round again lets the check at the top of the loop
      // see a stop request.
      if (errno == EINTR) continue;
      throw ProgramExit{kExitError,
                        std::string("cannot wait for a recording: ") + std::strerror(errno)};
    }
    const auto it = running.find(pid);
    if (it == running.end()) continue;
    const std::size_t job = it->second;
    running.erase(it);
    done(job, endOf(status));
  }
  return !stopping;
}

std::string videoJobError(const VideoJob& job) {
  std::ifstream in(job.errors);
  std::string line, last;
  // Blank lines are passed over, so that a trailing empty line does not hide the message before
  // it.
  while (std::getline(in, line))
    if (line.find_first_not_of(" \r") != std::string::npos) last = line;
  const std::string prefix = "yulora record: ";
  if (last.rfind(prefix, 0) == 0) last.erase(0, prefix.size());
  return last;
}

}  // namespace yulora
