// Plays the show in the window as a user does, with the program itself, for one minute, and
// reports the processor time it took (target: 10 % of one core at most) and how long after
// the window opened (target: 0.5 s at most) and after launch its first picture went up.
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

double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The window's log says "window open at S s" and "first picture at S s" on the same clock.
double loggedAt(const fs::path& log, const char* format) {
  std::ifstream in(log);
  std::string line;
  double at = -1;
  while (std::getline(in, line))
    if (std::sscanf(line.c_str(), format, &at) == 1) return at;
  return -1;
}

}  // namespace

bool benchWindowShow() {
  const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path log =
      fs::temp_directory_path() / ("yulora-bench-" + std::to_string(getpid()) + ".log");
  std::vector<std::string> args = {(dir / "yulora").string(), "--disk", (dir / "disk").string(),
                                   "--message", "MERRY/CHRISTMAS/TO ALL", "--audio-log",
                                   log.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  const double launched = monotonicSeconds();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) {
    std::printf("window    failed to start the program\n");
    return false;
  }
  std::this_thread::sleep_for(kShowTime);
  const bool running = waitpid(pid, nullptr, WNOHANG) == 0;
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = monotonicSeconds() - launched;
  const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  const double opened = loggedAt(log, "window open at %lf s");
  const double picture = loggedAt(log, "first picture at %lf s");
  std::error_code ec;
  fs::remove(log, ec);
  if (!running || picture < 0 || opened < 0) {
    std::printf("window    the show did not run for a minute (no display?)\n");
    return false;
  }
  const double share = 100.0 * cpu / wall;
  std::printf(
      "window    one minute of the show with a message: cpu %.2f s (%.2f %% of one core; target "
      "<= 10 %%); first picture %.3f s after the window opened (target <= 0.5 s), %.3f s after "
      "launch; peak memory %.0f MB\n",
      cpu, share, picture - opened, picture - launched, usage.ru_maxrss / 1024.0);
  const bool light = atMost("window share of one core", share, 10, "%");
  return atMost("window first picture after it opened", picture - opened, 0.5, "s") && light;
}
