// Plays the show in the window as a user does, with the program itself, for one minute, and
// reports the processor time it took (target: 10 % of one core at most) and how long after
// the window opened (target: 0.5 s at most) and after launch its first picture went up.
// Then a presenter of the least a program can do shows as many pictures over as long in a
// window as big, and the show's processor time is weighed against it (target: 1.5 times at
// most).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "benches.h"
#include "targets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr auto kShowTime = std::chrono::seconds(60);

// Counts from the steady clock's own epoch, not from the start of this process, so times the child
// logged can be subtracted from times taken here.
double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The window's log says "window open at S s" and "first picture at S s" on the same clock.
double loggedAt(const fs::path& log, const char* format) {
  std::ifstream in(log);
  std::string line;
  // The first line that fits the format wins; -1 tells the caller that no line did, or that the
  // log could not be opened.
  double at = -1;
  while (std::getline(in, line))
    if (std::sscanf(line.c_str(), format, &at) == 1) return at;
  return -1;
}

// The program started with standard error quiet; 0 when it could not be.
pid_t start(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return err == 0 ? pid : 0;
}

struct Ended {
  int status = 0;
  rusage usage{};
  double cpu() const {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
};

Ended waitFor(pid_t pid) {
  Ended ended;
  wait4(pid, &ended.status, 0, &ended.usage);
  return ended;
}

// The minimal presenter's processor time for `pictures` over `seconds`; below 0 when it failed.
double presenterCpu(const fs::path& dir, long pictures, double seconds) {
  const pid_t pid = start({(dir / "yulora_minimal_presenter").string(), "960", "720",
                           std::to_string(pictures), std::to_string(seconds)});
  if (pid == 0) return -1;
  const Ended ended = waitFor(pid);
  return WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0 ? ended.cpu() : -1;
}

}  // namespace

bool benchWindowShow() {
  const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path log =
      fs::temp_directory_path() / ("yulora-bench-" + std::to_string(getpid()) + ".log");
  // At the window's own size, 960x720, as the presenter's.
  const double launched = monotonicSeconds();
  const pid_t pid = start({(dir / "yulora").string(), "--disk", (dir / "disk").string(),
                           "--scale", "3", "--message", "MERRY/CHRISTMAS/TO ALL",
                           "--audio-log", log.string()});
  if (pid == 0) {
    std::printf("window    failed to start the program\n");
    return false;
  }
  std::this_thread::sleep_for(kShowTime);
  const bool running = waitpid(pid, nullptr, WNOHANG) == 0;
  kill(pid, SIGTERM);
  const Ended ended = waitFor(pid);
  const double wall = monotonicSeconds() - launched;
  const double cpu = ended.cpu();
  const double opened = loggedAt(log, "window open at %lf s");
  const double picture = loggedAt(log, "first picture at %lf s");
  const double pictures = loggedAt(log, "pictures shown %lf");
  std::error_code ec;
  fs::remove(log, ec);
  if (!running || picture < 0 || opened < 0 || pictures < 1) {
    std::printf("window    the show did not run for a minute (no display?)\n");
    return false;
  }
  const double share = 100.0 * cpu / wall;
  std::printf(
      "window    one minute of the show with a message: cpu %.2f s (%.2f %% of one core; target "
      "<= 10 %%); first picture %.3f s after the window opened (target <= 0.5 s), %.3f s after "
      "launch; peak memory %.0f MB\n",
      cpu, share, picture - opened, picture - launched, ended.usage.ru_maxrss / 1024.0);
  const double minimal = presenterCpu(dir, static_cast<long>(pictures), wall);
  if (minimal <= 0) {
    std::printf("window    the minimal presenter did not run\n");
    return false;
  }
  const double ratio = cpu / minimal;
  std::printf(
      "window    %.0f pictures in %.0f s at 960x720: the show's cpu %.2f s to the minimal "
      "presenter's %.2f s, %.2f times (target <= 1.5)\n",
      pictures, wall, cpu, minimal, ratio);
  const bool light = atMost("window share of one core", share, 10, "%");
  const bool asMinimal = atMost("window cpu to the minimal presenter's", ratio, 1.5, "times");
  return atMost("window first picture after it opened", picture - opened, 0.5, "s") && light &&
         asMinimal;
}
