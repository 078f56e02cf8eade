// Records one pass of the show with a message as the user does, with the program itself, and
// reports its speed against real time (target: 10 times at least), its peak memory (target:
// 200 MB at most) and the size of the file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benches.h"
#include "targets.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
  int status = -1;
  double wall = 0;
  long peakKilobytes = 0;
};

// Runs the program with its standard output going to a file.
Child runChild(std::vector<std::string> args, const fs::path& output) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child c;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) return c;
  rusage usage{};
  wait4(pid, &c.status, 0, &usage);
  c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  c.peakKilobytes = usage.ru_maxrss;
  return c;
}

}  // namespace

bool benchRecording() {
  const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path out =
      fs::temp_directory_path() / ("yulora-bench-" + std::to_string(getpid()) + ".mp4");
  const fs::path said = out.string() + ".txt";
  const Child c = runChild({(dir / "yulora").string(), "record", out.string(), "--disk",
                            (dir / "disk").string(), "--message", "MERRY/CHRISTMAS/TO ALL"},
                           said);
  std::error_code ec;
  const auto bytes = fs::file_size(out, ec);
  fs::remove(out, ec);
  // Its last line: "OUT: N frames at F a second, S s".
  std::ifstream in(said);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  fs::remove(said, ec);
  double seconds = 0;
  const auto comma = last.rfind(", ");
  if (comma != std::string::npos) std::istringstream(last.substr(comma + 2)) >> seconds;
  if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0 || seconds <= 0) {
    std::printf("record    failed: %s\n", last.c_str());
    return false;
  }
  const double peak = c.peakKilobytes / 1024.0;
  std::printf(
      "record    one pass, %.1f s of show, to MP4 in %.1f s wall: %.1fx real time (target >= "
      "10x); peak memory %.0f MB (target <= 200 MB); file %.1f MB\n",
      seconds, c.wall, seconds / c.wall, peak, bytes / 1e6);
  const bool fast = atLeast("record speed", seconds / c.wall, 10, "x real time");
  return atMost("record peak memory", peak, 200, "MB") && fast;
}
