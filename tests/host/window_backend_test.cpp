// The window backend on a virtual display: the show must run in it and end as headless does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

// The program disk's pictures with a message: one pass, then the program ends.
void makeGreetingDisk(const testing::TempDir& disk) {
  for (const auto& f : fs::directory_iterator(fs::path(YULORA_BINARY).parent_path() / "disk"))
    fs::copy_file(f.path(), disk / f.path().filename().string());
  disk.write("NAME.DAT", "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
}

TEST(WindowBackend, PlaysAGreetingDiskToItsEndOnAVirtualDisplay) {
  if (testing::runShell("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is missing";
  testing::TempDir disk;
  makeGreetingDisk(disk);
  // Fast enough to finish in seconds, with the same frames and sound schedule as headless.
  const std::string show = std::string(YULORA_BINARY) + " --disk " + disk.path().string() +
                           " --drive-a " + (disk / "A").string() + " --mute --speed 200 --scale 1";
  EXPECT_EQ(testing::runShell("xvfb-run -a " + show + " --sound-log " +
                              (disk / "window.log").string() + " >/dev/null 2>&1"),
            0);
  EXPECT_EQ(testing::runShell(show + " --headless --sound-log " + (disk / "headless.log").string() +
                              " >/dev/null 2>&1"),
            0);
  const std::string inWindow = disk.read("window.log");
  EXPECT_FALSE(inWindow.empty());
  EXPECT_EQ(inWindow, disk.read("headless.log"));
}

TEST(WindowBackend, WithoutADisplayItSaysHowToRunHeadless) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(YULORA_BINARY) +
                          " --mute 2>&1 | grep -q -- --headless";
  EXPECT_EQ(testing::runShell(cmd), 0);
  EXPECT_EQ(testing::runShell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(YULORA_BINARY) +
                              " --mute >/dev/null 2>&1"),
            2);
}

// Fault: the handler only raised a flag that no wait looked at, so a termination request
// left the window running until the step it was sleeping through had ended.
TEST(WindowBackend, ATerminationRequestEndsTheShowFromAnyWait) {
  if (testing::runShell("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is missing";
  testing::TempDir disk;
  makeGreetingDisk(disk);
  // Asked once its first picture is up, with the show at its own pace in its first scene: the
  // window's log goes to standard error as it happens.
  const std::string log = (disk / "window.log").string();
  const std::string show = std::string(YULORA_BINARY) + " --disk " + disk.path().string() +
                           " --drive-a " + (disk / "A").string() + " --mute --scale 1" +
                           " --audio-log - 2>" + log;
  const std::string script = show + " & p=$!; until grep -q \"first picture\" " + log +
                             " 2>/dev/null; do kill -0 $p || break; sleep 0.01; done; "
                             "kill -TERM $p; s=$(date +%s); wait $p; "
                             "echo \"status $? after $(( $(date +%s) - s ))\" >" +
                             (disk / "result").string();
  ASSERT_EQ(testing::runShell("timeout 60 xvfb-run -a sh -c '" + script + "' >/dev/null 2>&1"), 0);
  const std::string result = disk.read("result");
  // Seconds counted whole: it ended within the second it was asked in, or the next.
  EXPECT_TRUE(result == "status 143 after 0\n" || result == "status 143 after 1\n") << result;
}

}  // namespace
}  // namespace yulora
