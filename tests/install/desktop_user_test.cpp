// The installed program started from the desktop: no terminal, a session bus with a
// notification service (a stub of ours on a private bus), no print service. Its cards and its
// greeting land in the user's documents, and the desktop is told where.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

int shell(const std::string& command) {
  return testing::runShell(command);
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool waitFor(const fs::path& p) {
  for (int i = 0; i < 200 && !fs::exists(p); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return fs::exists(p);
}

// Debian's own Python, with its D-Bus and GLib modules, whatever python3 the PATH finds first.
constexpr const char* kPython = "/usr/bin/python3";

// A private session bus and the notification stub on it, started and stopped with the test.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (shell(std::string("command -v dbus-daemon >/dev/null && ") + kPython +
              " -c 'import dbus, gi' 2>/dev/null") != 0)
      GTEST_SKIP() << "needs dbus-daemon, python3-dbus and python3-gi (tools/install-deps.sh)";
    const fs::path prefix = t / "prefix";
    ASSERT_EQ(shell("cmake --install " + std::string(YULORA_BUILD_DIR) + " --prefix " +
                    prefix.string() + " >/dev/null"),
              0);
    yulora = prefix / "bin/yulora";
    address = "unix:path=" + (t / "bus").string();
    ASSERT_EQ(shell("dbus-daemon --session --address=" + address + " --fork --print-pid=3 3>" +
                    (t / "bus.pid").string()),
              0);
    busPid = std::stoi(readFile(t / "bus.pid"));
    testing::RunOptions onTheBus;
    onTheBus.environment = {"DBUS_SESSION_BUS_ADDRESS=" + address};
    const std::string stubFile =
        std::string(YULORA_SOURCE_DIR) + "/tests/install/notification_stub.py";
    stub = std::make_unique<testing::ChildProcess>(
        std::vector<std::string>{kPython, stubFile, notices().string(), (t / "ready").string()},
        onTheBus);
    ASSERT_TRUE(waitFor(t / "ready")) << "the notification stub did not start";
    fs::create_directories(home());
  }

  void TearDown() override {
    if (stub) {
      stub->signal(SIGTERM);
      stub->waitFor(std::chrono::seconds(10));
    }
    if (busPid > 0) ::kill(busPid, SIGTERM);
  }

  fs::path home() const { return t / "home"; }
  fs::path notices() const { return t / "notices"; }
  fs::path folder() const { return home() / "Documents/Yulora"; }

  // The installed program as the desktop starts it: in a session of its own, without a
  // controlling terminal, its output going nowhere anyone reads. No print service answers.
  int fromTheDesktop(const std::string& args) {
    return shell("cd " + home().string() +
                 " && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u PRINTER -u LPDEST HOME=" +
                 home().string() + " DBUS_SESSION_BUS_ADDRESS=" + address +
                 " CUPS_SERVER=" + (t / "no-cups.sock").string() + " setsid -w " +
                 yulora.string() + " " + args + " </dev/null >" + (t / "out").string() + " 2>" +
                 (t / "err").string());
  }

  TempDir t;
  fs::path yulora;
  std::string address;
  int busPid = 0;
  std::unique_ptr<testing::ChildProcess> stub;
};

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
  return files;
}

TEST_F(Desktop, ACardBecomesAPdfInTheDocumentsAndTheDesktopSaysWhere) {
  ASSERT_EQ(fromTheDesktop("--headless --keys '22213NE'"), 0) << readFile(t / "err");
  const auto files = filesIn(folder());
  ASSERT_EQ(files.size(), 1u);
  const fs::path pdf = files[0];
  EXPECT_EQ(pdf.extension(), ".pdf");
  EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
  EXPECT_NE(readFile(notices()).find(pdf.string()), std::string::npos) << readFile(notices());
  EXPECT_NE(readFile(t / "err").find("printed to " + pdf.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(home() / ".local/share/yulora/PRINTER.PRN"));
}

TEST_F(Desktop, ASavedMessageBecomesAGreetingPageAndTheDesktopSaysWhere) {
  ASSERT_EQ(fromTheDesktop("--headless --keys '21MERRY\\rCHRISTMAS\\rTO ALL\\r E'"), 0)
      << readFile(t / "err");
  const std::string notices = readFile(this->notices());
  EXPECT_NE(notices.find("record " + (folder() / "greeting.mp4").string() +
                         " --message 'MERRY/CHRISTMAS/TO ALL'"),
            std::string::npos)
      << notices;
  if (!fs::exists(fs::path(YULORA_BUILD_DIR) / "web/yulora.wasm"))
    GTEST_SKIP() << "no web build to install (make web)";
  const fs::path page = folder() / "greeting.html";
  // The page holds its message packed: it must be the page the program makes of that message.
  const fs::path alone = t / "alone.html";
  ASSERT_EQ(shell(yulora.string() + " create-disk --web " + alone.string() +
                  " --message 'MERRY/CHRISTMAS/TO ALL' >/dev/null 2>&1"),
            0);
  EXPECT_TRUE(readFile(page) == readFile(alone)) << "not the greeting page of the saved message";
  EXPECT_NE(notices.find(page.string()), std::string::npos) << notices;
}

// The line after `prefix` in `text`, empty when there is none.
std::string lineAfter(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) return "";
  const std::size_t from = at + prefix.size();
  return text.substr(from, text.find('\n', from) - from);
}

// Fault: the commands printed after a save were not quoted for the shell: a message with an
// apostrophe gave a command the shell could not read, a disk with a space one that named
// another folder.
TEST_F(Desktop, TheCommandsPrintedAfterASaveRunAsPrinted) {
  const fs::path disk = t / "my disk";
  fs::create_directories(disk);
  for (const auto& f : fs::directory_iterator(fs::path(YULORA_BUILD_DIR) / "disk"))
    if (f.path().extension() == ".HSL") fs::copy_file(f.path(), disk / f.path().filename());
  ASSERT_EQ(
      fromTheDesktop("--disk '" + disk.string() + "' --headless --keys \"21IT'S\\rA\\rGIFT\\r E\""),
      0)
      << readFile(t / "err");
  const std::string video = lineAfter(readFile(t / "err"), "for a video, run: ");
  ASSERT_FALSE(video.empty()) << readFile(t / "err");
  ASSERT_EQ(shell("cd " + home().string() + " && " + video + " >/dev/null"), 0) << video;
  EXPECT_EQ(readFile(folder() / "greeting.mp4").substr(4, 4), "ftyp") << video;
  // The greeting disk, made where the user names it (DIR).
  const std::string made = lineAfter(readFile(t / "out"), "to make a greeting disk of it, run: ");
  const std::string createDisk = made.substr(0, made.find(" (or, for a web page"));
  const std::size_t dir = createDisk.find(" DIR");
  ASSERT_NE(dir, std::string::npos) << made;
  ASSERT_EQ(shell("cd " + home().string() + " && " + createDisk.substr(0, dir) + " greeting" +
                  createDisk.substr(dir + 4) + " >/dev/null"),
            0)
      << createDisk;
  EXPECT_EQ(readFile(home() / "greeting/NAME.DAT").substr(0, 19), "\"IT'S\",\"A\",\"GIFT\"\r\n")
      << createDisk;
  EXPECT_TRUE(fs::exists(home() / "greeting/X01N.HSL"));
}

// A folder the user named for their documents, in another language.
TEST_F(Desktop, TheDocumentsFolderIsTheOneTheUserNamed) {
  fs::create_directories(home() / ".config");
  std::ofstream(home() / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  ASSERT_EQ(fromTheDesktop("--headless --keys '22213NE'"), 0) << readFile(t / "err");
  EXPECT_EQ(filesIn(home() / "Dokumente/Yulora").size(), 1u);
  EXPECT_FALSE(fs::exists(folder()));
}

// From a terminal the installed program prints where it always did, and tells no desktop.
TEST_F(Desktop, FromATerminalCardsGoWhereTheyAlwaysDid) {
  if (shell("command -v script >/dev/null") != 0) GTEST_SKIP() << "needs script (util-linux)";
  const std::string run = "env -u XDG_DATA_HOME HOME=" + home().string() +
                          " DBUS_SESSION_BUS_ADDRESS=" + address + " " + yulora.string() +
                          " --headless --keys 22213NE";
  ASSERT_EQ(shell("cd " + home().string() + " && script -qec \"" + run +
                  "\" /dev/null </dev/null >" + (t / "out").string() + " 2>&1"),
            0)
      << readFile(t / "out");
  EXPECT_TRUE(fs::exists(home() / ".local/share/yulora/PRINTER.PRN")) << readFile(t / "out");
  EXPECT_FALSE(fs::exists(folder()));
  EXPECT_EQ(readFile(notices()), "");
}

}  // namespace
}  // namespace yulora
