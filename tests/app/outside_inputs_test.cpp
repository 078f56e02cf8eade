// The program against what the world may put where it reads and writes: directories,
// endless devices and pipes where files are meant, huge picture headers, absurd options,
// signals while it waits. Each must end in a message or the program's normal course, never
// in an abort, a hang or a runaway.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/picture_file.h"
#include "support/child_process.h"
#include "support/process_events.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Finished;
using testing::runToEnd;
using testing::TempDir;

const std::string kMessage = "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a";

fs::path builtDisk() {
  return fs::path(YULORA_BINARY).parent_path() / "disk";
}

// A copy of the program disk in dir/"disk"; drive A is dir/"A".
fs::path programDiskIn(const TempDir& dir) {
  const fs::path disk = dir / "disk";
  fs::create_directories(disk);
  for (const auto& f : fs::directory_iterator(builtDisk()))
    fs::copy_file(f.path(), disk / f.path().filename());
  return disk;
}

std::vector<std::string> yulora(std::vector<std::string> args) {
  args.insert(args.begin(), YULORA_BINARY);
  return args;
}

std::vector<std::string> headlessShow(const fs::path& disk, const fs::path& driveA,
                                      std::vector<std::string> more) {
  std::vector<std::string> args{"--headless", "--disk", disk.string(), "--drive-a",
                                driveA.string()};
  args.insert(args.end(), more.begin(), more.end());
  return yulora(args);
}

// Ended by itself, with this code, and said something about `mention`.
void expectEnded(const Finished& f, int code, const std::string& mention) {
  ASSERT_TRUE(f.inTime) << "hung; output so far:\n" << f.output;
  EXPECT_EQ(f.termSignal, 0) << f.output;
  EXPECT_TRUE(f.exited);
  EXPECT_EQ(f.exitCode, code) << f.output;
  EXPECT_NE(f.output.find(mention), std::string::npos) << f.output;
}

void makeFifo(const fs::path& p) {
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}

// Fault: an error of the stream library escaped main and aborted the program.
TEST(ReadErrors, ADirectoryWhereAFileIsMeantGivesAMessage) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  fs::create_directory(disk / "NAME.DAT");
  fs::create_directories(dir / "sprites" / "01.png");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string mention;
  } cases[] = {
      {{"create-disk", (dir / "G").string(), "--disk", disk.string()}, 1, "NAME.DAT"},
      {{"render-print", dir.path().string(), (dir / "out.png").string()}, 1, "directory"},
      {{"info", dir.path().string()}, 1, "directory"},
      {{"pack", (dir / "sprites").string(), (dir / "X.HSL").string()}, 1, "01.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    expectEnded(runToEnd(yulora(c.args)), c.code, c.mention);
  }
  // At start-up it only means there is no message: the title menu is offered.
  expectEnded(runToEnd(headlessShow(disk, dir / "A", {"--keys", "E"})), 0, "");
}

// Fault: /dev/zero as NAME.DAT or as a printer stream grew the program without end.
TEST(BoundedReads, EndlessDevicesAreNotReadAsFiles) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  fs::create_symlink("/dev/zero", disk / "NAME.DAT");
  fs::create_directories(dir / "sprites");
  fs::create_symlink("/dev/zero", dir / "sprites" / "01.png");
  expectEnded(runToEnd(yulora({"render-print", "/dev/zero", (dir / "out.png").string()})), 1,
              "not a regular file");
  expectEnded(runToEnd(yulora({"info", "/dev/urandom"})), 1, "not a regular file");
  expectEnded(runToEnd(yulora({"pack", (dir / "sprites").string(), (dir / "X.HSL").string()})), 1,
              "not a regular file");
  const Finished show = runToEnd(headlessShow(disk, dir / "A", {"--keys", "E"}));
  expectEnded(show, 0, "");
  EXPECT_LT(show.maxResidentKb, 200'000);
}

TEST(BoundedReads, APrinterStreamPastItsCapIsRefusedWithItsSize) {
  TempDir dir;
  {
    std::ofstream big(dir / "PRINTER.PRN", std::ios::binary);
    big.seekp((16 << 20) + 5);
    big.put('\x0c');
  }
  expectEnded(runToEnd(yulora(
                  {"render-print", (dir / "PRINTER.PRN").string(), (dir / "out.png").string()})),
              1, "16777222 bytes");
}

// Whether the pipe holds all it can, within a page: a writer to it is waiting or about to.
bool pipeFull(int reader) {
  int held = 0;
  return ::ioctl(reader, FIONREAD, &held) == 0 && held + 4096 >= ::fcntl(reader, F_GETPIPE_SZ);
}

// Fault: a pipe without a writer as NAME.DAT, or without a reader as the printer, blocked the
// program for good, and neither Ctrl+C nor a termination request ended it.
TEST(NoHang, PipesWithNobodyAtTheOtherEndAreNotWaitedFor) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  makeFifo(disk / "NAME.DAT");
  makeFifo(dir / "printer");
  // Start-up takes it for no message; printing a card finds the printer not answering.
  const Finished f = runToEnd(headlessShow(
      disk, dir / "A", {"--printer", (dir / "printer").string(), "--keys", "22213NE"}));
  expectEnded(f, 0, "");
}

TEST(NoHang, ATerminationRequestEndsAWriteToAPrinterThatTakesNothing) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  makeFifo(dir / "printer");
  // A reader that never reads: the pipe fills up during the second card and the write waits.
  const int reader = ::open((dir / "printer").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  testing::ChildProcess show(headlessShow(
      disk, dir / "A", {"--printer", (dir / "printer").string(), "--keys", "22213N22213N22213NE"}));
  ASSERT_TRUE(testing::waitUntil(show, [&] { return pipeFull(reader); }))
      << "the pipe never filled";
  show.signal(SIGTERM);
  ASSERT_TRUE(show.waitFor(10s)) << "a termination request did not end it";
  EXPECT_TRUE(show.exited());
  // Not ended on its own before: then it would have said so with another code.
  EXPECT_EQ(show.exitCode(), 128 + SIGTERM) << show.output();
  ::close(reader);
}

// A print service that takes the connection and never answers (a hung cupsd, a firewall that
// swallows the replies): a listening socket that nobody serves.
class SilentPrintService {
 public:
  SilentPrintService() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), size) == 0 && ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0)
      address_ = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  }
  ~SilentPrintService() {
    for (const Call& c : calls_) ::close(c.fd);
    ::close(fd_);
  }
  const std::string& address() const { return address_; }
  // Whether a client has sent a request and waits for its answer. Each request is told to go
  // ahead at once, as a service does that has taken it and not yet answered: else the service
  // library waits a second of its own for that word, in a wait no flag of ours cuts short.
  bool heardARequest() {
    for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
      calls_.push_back({c, {}, false});
    for (Call& c : calls_) {
      char bytes[4096];
      for (ssize_t n; (n = ::recv(c.fd, bytes, sizeof bytes, 0)) > 0;) c.heard.append(bytes, n);
      const std::size_t header = c.heard.find("\r\n\r\n");
      if (header == std::string::npos) continue;
      if (!c.toldGoAhead) {
        const std::string goAhead = "HTTP/1.1 100 Continue\r\n\r\n";
        c.toldGoAhead = ::send(c.fd, goAhead.data(), goAhead.size(), MSG_NOSIGNAL) ==
                        static_cast<ssize_t>(goAhead.size());
      }
      if (c.toldGoAhead && c.heard.size() > header + 4) return true;
    }
    return false;
  }

 private:
  struct Call {
    int fd;
    std::string heard;
    bool toldGoAhead;
  };
  int fd_ = -1;
  std::string address_;
  std::vector<Call> calls_;
};

std::vector<std::string> withPrintService(const std::string& address,
                                          std::vector<std::string> command) {
  command.insert(command.begin(), {"/usr/bin/env", "CUPS_SERVER=" + address});
  return command;
}

// Fault: a print service that never answered held the show 62 s (lp:) and 184 s (lp:QUEUE
// --printer-raw), and then blamed the missing default printer.
TEST(NoHang, APrintServiceThatNeverAnswersIsAPrinterErrorWithinMoments) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  SilentPrintService service;
  ASSERT_FALSE(service.address().empty());
  for (const std::vector<std::string>& printer :
       {std::vector<std::string>{"--printer", "lp:"},
        std::vector<std::string>{"--printer", "lp:QUEUE", "--printer-raw"}}) {
    SCOPED_TRACE(printer[1]);
    std::vector<std::string> more = printer;
    more.insert(more.end(), {"--keys", "22213NE"});
    const auto start = std::chrono::steady_clock::now();
    const Finished f =
        runToEnd(withPrintService(service.address(), headlessShow(disk, dir / "A", more)));
    const auto took = std::chrono::steady_clock::now() - start;
    expectEnded(f, 0, "did not answer within 5 s");
    EXPECT_NE(f.output.find(service.address()), std::string::npos) << f.output;
    EXPECT_EQ(f.output.find("no default printer"), std::string::npos) << f.output;
    EXPECT_LT(took, 10s);
  }
}

// Fault: one Ctrl+C waited out the print service's own minute-long wait.
TEST(NoHang, OneCtrlCEndsAWaitOnThePrintServiceAtOnce) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  SilentPrintService service;
  testing::ChildProcess show(withPrintService(
      service.address(),
      headlessShow(disk, dir / "A",
                   {"--printer", "lp:", "--printer-timeout", "60", "--keys", "22213NE"})));
  ASSERT_TRUE(testing::waitUntil(show, [&] { return service.heardARequest(); }))
      << "it never asked the print service";
  show.signal(SIGINT);
  ASSERT_TRUE(show.waitFor(1s)) << "Ctrl+C did not end it within a second";
  EXPECT_TRUE(show.exited());
  EXPECT_EQ(show.exitCode(), 128 + SIGINT) << show.output();
}

// Fault: a printer that stopped taking bytes held the show until Ctrl+C.
TEST(NoHang, APrinterDeviceThatTakesNothingIsAPrinterErrorAfterItsTime) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  makeFifo(dir / "printer");
  const int reader = ::open((dir / "printer").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The pipe fills up during the second card; the third goes to the printer error screen too.
  const Finished f =
      runToEnd(headlessShow(disk, dir / "A",
                            {"--printer", (dir / "printer").string(), "--printer-timeout", "0.5",
                             "--keys", "22213N22213N22213NE"}),
               30s);
  ::close(reader);
  ASSERT_TRUE(f.inTime) << f.output;
  EXPECT_NE(f.output.find("took nothing for 0.5 s"), std::string::npos) << f.output;
}

// Fault: a 12 kB music string lasting a day was rendered to the WAV for minutes, past the
// WAV's 4 GB.
TEST(BoundedWork, MusicLongerThanAnHourIsRefusedAtOnce) {
  TempDir dir;
  std::string day = "T32L1";
  for (int i = 0; i < 4000; ++i) day += "P1...";
  const auto start = std::chrono::steady_clock::now();
  const Finished f =
      runToEnd(yulora({"play", "--headless", "--wav", (dir / "day.wav").string(), day}), 10s);
  expectEnded(f, 2, "at most 60 minutes");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(fs::exists(dir / "day.wav"));
  EXPECT_LT(f.output.size(), 400u) << "the string is not echoed whole";
}

// Fault: a bad --message was echoed whole on standard error (100 kB of raw bytes).
TEST(BoundedWork, ABadMessageIsQuotedShortAndEscaped) {
  const std::string junk(100'000, '\xff');
  const Finished f = runToEnd(yulora({"--headless", "--message", "A/" + junk}));
  expectEnded(f, 2, "\\xFF");
  EXPECT_LT(f.output.size(), 400u) << f.output.size() << " bytes said";
  EXPECT_EQ(f.output.find('\xff'), std::string::npos);
}

// Fault: a PNG whose header claims 458,776 x 47,900 pixels made pack allocate 2 GB (the size
// wrapped in 32 bits).
// A regression PNG of the sprite reader's, read as a sprite: what the refusal says, or
// "taken" when it is not refused.
std::string spritePngRefusal(const fs::path& png) {
  std::ifstream in(png, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  try {
    decodeSpritePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                    "01.png");
    return "taken";
  } catch (const PictureError& e) {
    return e.what();
  }
}

TEST(HugePng, AHeaderLargerThanAnyPictureIsRefusedBeforeAllocating) {
  const fs::path png =
      fs::path(YULORA_SOURCE_DIR) / "fuzz/regressions/sprite_png/wrapping-size-header.png";
  TempDir dir;
  ASSERT_EQ(fs::file_size(png), 181u);
  const std::string refusal = spritePngRefusal(png);
  EXPECT_NE(refusal.find("458776 x 47900"), std::string::npos) << refusal;
  fs::create_directories(dir / "sprites");
  fs::copy_file(png, dir / "sprites" / "01.png");
  testing::ProcessLimits limits;
#if !defined(__SANITIZE_ADDRESS__)
  limits.addressSpaceBytes = 512u << 20;  // the sanitizer needs far more address space
#endif
  expectEnded(runToEnd(yulora({"pack", (dir / "sprites").string(), (dir / "X01C.HSL").string()}),
                       20s, limits),
              1, "more than a picture file holds");
  EXPECT_FALSE(fs::exists(dir / "X01C.HSL"));
}

// Fault: a 115-byte PNG whose second chunk claims 1.2 GB made the PNG library set that much
// aside and clear it, seconds of work, before it found the file ends.
TEST(HugePng, AChunkLongerThanTheFileIsRefusedBeforeAllocating) {
  const fs::path png =
      fs::path(YULORA_SOURCE_DIR) / "fuzz/regressions/sprite_png/chunk-past-the-end.png";
  ASSERT_EQ(fs::file_size(png), 115u);
  const std::string refusal = spritePngRefusal(png);
  EXPECT_NE(refusal.find("claims 1224736768 bytes where 70 follow"), std::string::npos) << refusal;
}

// Fault: every tone queued was kept for the whole run, so memory grew with every pass.
TEST(MemoryPerPass, ManyHeadlessPassesTakeNoMoreMemoryThanAFew) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer holds freed memory back, so the peak grows by design";
#endif
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  auto passes = [&](int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "1\\r\\r\\r";
    const Finished f = runToEnd(headlessShow(disk, disk, {"--mute", "--keys", keys + "E"}), 200s);
    expectEnded(f, 0, "");
    return f.maxResidentKb;
  };
  const long few = passes(5);
  const long many = passes(200);
  EXPECT_LT(many, few + 4096) << "5 passes: " << few << " kB, 200 passes: " << many << " kB";
}

// Fault: nan and absurd values passed the range checks; an unwritable --wav failed only after
// the whole run.
TEST(OptionChecks, NonFiniteAndAbsurdNumbersAreRefused) {
  TempDir dir;
  const std::vector<std::vector<std::string>> bad = {
      {"--speed", "nan"},   {"--speed", "inf"},  {"--speed", "-inf"},  {"--speed", "1e-300"},
      {"--speed", "0"},     {"--speed", "-2"},   {"--speed", "1e300"}, {"--volume", "nan"},
      {"--volume", "-0.5"}, {"--volume", "1.5"}, {"--volume", "inf"},
  };
  for (const auto& option : bad) {
    SCOPED_TRACE(option[0] + " " + option[1]);
    const Finished f = runToEnd(headlessShow(dir.path(), dir.path(), option), 10s);
    ASSERT_TRUE(f.inTime);
    EXPECT_TRUE(f.exited);
    EXPECT_NE(f.exitCode, 0);
    EXPECT_NE(f.output.find(option[0]), std::string::npos) << f.output;
  }
}

TEST(OptionChecks, AnUnwritableWavIsRefusedBeforeTheShowStarts) {
  TempDir dir;
  const fs::path disk = programDiskIn(dir);
  dir.write("disk/NAME.DAT", kMessage);
  const Finished f = runToEnd(headlessShow(
      disk, dir / "A",
      {"--wav", (dir / "missing" / "x.wav").string(), "--dump-screens", (dir / "dumps").string()}));
  expectEnded(f, 1, "x.wav");
  EXPECT_TRUE(!fs::exists(dir / "dumps") || fs::is_empty(dir / "dumps"))
      << "the show ran before the WAV was refused";
}

}  // namespace
}  // namespace yulora
