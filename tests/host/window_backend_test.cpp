// The window backend on a virtual display: the show must run in it and end as headless does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

int run(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowBackend, PlaysAGreetingDiskToItsEndOnAVirtualDisplay) {
  if (run("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is missing";
  testing::TempDir disk;
  for (const auto& f : fs::directory_iterator(fs::path(YULORA_BINARY).parent_path() / "disk"))
    fs::copy_file(f.path(), disk / f.path().filename().string());
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
  // Fast enough to finish in seconds, with the same frames and sound schedule as headless.
  const std::string show = std::string(YULORA_BINARY) + " --disk " + disk.path().string() +
                           " --drive-a " + (disk / "A").string() + " --mute --speed 200 --scale 1";
  EXPECT_EQ(run("xvfb-run -a " + show + " --sound-log " + (disk / "window.log").string() +
                " >/dev/null 2>&1"),
            0);
  EXPECT_EQ(run(show + " --headless --sound-log " + (disk / "headless.log").string() +
                " >/dev/null 2>&1"),
            0);
  const std::string inWindow = disk.read("window.log");
  EXPECT_FALSE(inWindow.empty());
  EXPECT_EQ(inWindow, disk.read("headless.log"));
}

TEST(WindowBackend, WithoutADisplayItSaysHowToRunHeadless) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(YULORA_BINARY) +
                          " --mute 2>&1 | grep -q -- --headless";
  EXPECT_EQ(run(cmd), 0);
  EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(YULORA_BINARY) +
                " --mute >/dev/null 2>&1"),
            2);
}

}  // namespace
}  // namespace yulora
