// Where a desktop user's cards go: read from user-dirs.dirs as any outside file is, bounded
// and never waiting, so that a program started without a terminal cannot hang on it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/desktop_user.h"
#include "support/process_events.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// documentsDir in a process of its own, which the test can end should it hang; what it gave,
// or "hung".
std::string documentsDirAlone(const fs::path& config, const fs::path& home) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string found = documentsDir(config.c_str(), home.c_str()).string();
    [[maybe_unused]] ssize_t n = ::write(pipe[1], found.data(), found.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  int status = 0;
  if (!testing::eventually([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, 20s)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipe[0]);
    return "hung";
  }
  char buf[4096];
  const ssize_t n = ::read(pipe[0], buf, sizeof buf);
  ::close(pipe[0]);
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Fault: a FIFO at user-dirs.dirs held the program at start for as long as nothing wrote to it.
TEST(DocumentsDir, AFifoOrAHugeFileAtUserDirsIsPassedOverAtOnce) {
  testing::TempDir home;
  const fs::path config = home / "config";
  fs::create_directory(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(documentsDirAlone(config, home.path()), (home / "Papers").string());

  fs::remove(config / "user-dirs.dirs");
  ASSERT_EQ(::mkfifo((config / "user-dirs.dirs").c_str(), 0600), 0);
  EXPECT_EQ(documentsDirAlone(config, home.path()), (home / "Documents").string());

  fs::remove(config / "user-dirs.dirs");
  std::ofstream(config / "user-dirs.dirs")
      << std::string(1 << 20, '#') << "\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(documentsDirAlone(config, home.path()), (home / "Documents").string());
}

}  // namespace
}  // namespace yulora
