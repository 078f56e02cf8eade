// Every file the program writes, against what the world may put in its way: a link planted at
// its name, a full disk, a kill in the middle, two runs at once. The old file stays whole,
// nothing is written through a link, nothing is left beside it, and the message says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/leftover_name.h"
#include "support/process_events.h"
#include "support/small_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Finished;
using testing::leftoverName;
using testing::runToEnd;
using testing::SmallDisk;
using testing::TempDir;

const std::string kMessage = "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What the writers read: a copy of the program disk with a saved message (for the greeting
// disk and page) and one without (for the show, which then waits at the title menu), drive
// A, a printer stream of four pages and a stand-in for the program built for the browser.
struct Inputs {
  TempDir dir;
  fs::path disk = dir / "disk";
  fs::path showDisk = dir / "show";
  fs::path driveA = dir / "A";
  fs::path stream = dir / "four-pages.prn";
  fs::path webBuild = dir / "web";

  Inputs() {
    fs::create_directories(disk);
    fs::create_directories(showDisk);
    fs::create_directories(driveA);
    fs::create_directories(webBuild);
    for (const auto& f : fs::directory_iterator(fs::path(YULORA_BINARY).parent_path() / "disk"))
      for (const fs::path& to : {disk, showDisk}) fs::copy_file(f.path(), to / f.path().filename());
    writeAll(disk / "NAME.DAT", kMessage);
    const fs::path corpus = fs::path(YULORA_SOURCE_DIR) / "fuzz/corpus/printer_stream";
    writeAll(stream,
             readAll(corpus / "okidata-full-page") + "\f" + readAll(corpus / "other-full-page"));
    writeAll(webBuild / "page.html",
             "<html>@TITLE@ @KIND@ @PREVIEW@ @COVER@ @FILES@ @TEMPLATE@ @PICTURES@ @WASM@ @SCRIPT@ "
             "@SCRIPTS@ @STYLES@<script type=\"application/octet-stream\" "
             "id=\"yulora-page\">// the page</script></html>");
    writeAll(webBuild / "yulora.js", "// the program");
    writeAll(webBuild / "yulora.wasm", "\0asm");
  }
};

// One writer of the program: the command line that makes it write into `out`, the files it
// writes there (empty: names it chooses itself), and its exit code when the disk is full.
struct Writer {
  std::string name;
  std::vector<std::string> files;
  std::function<std::vector<std::string>(const Inputs&, const fs::path& out)> args;
  int fullDiskCode = 1;
};

std::vector<std::string> yulora(std::vector<std::string> args) {
  args.insert(args.begin(), YULORA_BINARY);
  return args;
}

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"render-print PNG pages",
       {"page.png", "page-2.png"},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"render-print", in.stream.string(), (out / "page.png").string()});
       }},
      {"render-print PDF",
       {"cards.pdf"},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"render-print", in.stream.string(), (out / "cards.pdf").string()});
       }},
      {"WAV",
       {"sound.wav"},
       [](const Inputs&, const fs::path& out) {
         return yulora({"play", "--headless", "--wav", (out / "sound.wav").string(), "L16CDEFGAB"});
       }},
      {"sound log",
       {"sound.log"},
       [](const Inputs&, const fs::path& out) {
         return yulora(
             {"play", "--headless", "--sound-log", (out / "sound.log").string(), "L16CDEFGAB"});
       }},
      {"audio log",
       {"audio.log"},
       [](const Inputs&, const fs::path& out) {
         // The sound card that takes the tones without sounding them, so its log has lines.
         std::vector<std::string> args =
             yulora({"play", "--audio-log", (out / "audio.log").string(), "L16CDEFGAB"});
         args.insert(args.begin(), {"env", "SDL_AUDIODRIVER=dummy"});
         return args;
       }},
      {"video",
       {"show.mp4"},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"record", (out / "show.mp4").string(), "--disk", in.disk.string(), "--fps",
                        "1", "--message", "A"});
       }},
      {"video frames",
       {},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"record", "--frames", (out / "frames").string(), "--disk", in.disk.string(),
                        "--fps", "1", "--message", "A"});
       }},
      {"screen dumps",
       {},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"--headless", "--disk", in.disk.string(), "--drive-a", in.driveA.string(),
                        "--message", "A", "--dump-screens", (out / "dumps").string()});
       }},
      {"greeting disk",
       {"greeting/X01N.HSL", "greeting/NAME.DAT"},
       [](const Inputs& in, const fs::path& out) {
         return yulora(
             {"create-disk", (out / "greeting").string(), "--disk", in.disk.string(), "--force"});
       }},
      {"web page",
       {"greeting.html"},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"create-disk", "--web", (out / "greeting.html").string(), "--disk",
                        in.disk.string(), "--web-build", in.webBuild.string()});
       }},
      {"cards printed to a PDF",
       {"printed.pdf"},
       [](const Inputs& in, const fs::path& out) {
         return yulora({"--headless", "--disk", in.showDisk.string(), "--drive-a",
                        in.driveA.string(), "--printer", (out / "printed.pdf").string(), "--keys",
                        "22213NE"});
       },
       0},  // a printer that fails is the printer error screen; the show goes on
  };
  return all;
}

// Fault: render-print, --wav and record wrote through a link at their file's name (and
// record through one at its fixed temporary name, .OUT.mp4.part).
TEST(OutputFiles, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
  Inputs in;
  for (const Writer& w : writers()) {
    if (w.files.empty()) continue;
    SCOPED_TRACE(w.name);
    TempDir out;
    const fs::path victim = in.dir / "victim";
    writeAll(victim, "not yours");
    for (const std::string& f : w.files) {
      fs::create_directories((out / f).parent_path());
      fs::create_symlink(victim, out / f);
      const fs::path old =
          (out / f).parent_path() / ("." + (out / f).filename().string() + ".part");
      fs::create_symlink(victim, old);
    }
    const Finished r = runToEnd(w.args(in, out.path()), 120s);
    ASSERT_TRUE(r.inTime) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readAll(victim), "not yours");
    for (const std::string& f : w.files) {
      EXPECT_FALSE(fs::is_symlink(out / f)) << f;
      EXPECT_TRUE(fs::is_regular_file(out / f)) << f;
      EXPECT_GT(fs::file_size(out / f), 0u) << f;
    }
  }
}

// Fault: render-print's pages and --wav were written in place, so a full disk left a cut-off
// file under the name and the old one was gone; their messages gave no reason.
TEST(OutputFiles, AFullDiskKeepsTheOldFileWholeAndSaysWhy) {
  Inputs in;
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    SmallDisk out;
    if (!out.mounted()) GTEST_SKIP() << out.why();
    for (const std::string& f : w.files) {
      fs::create_directories((out / f).parent_path());
      writeAll(out / f, "the old " + f);
    }
    out.fill();
    const auto before = namesIn(out.path());
    const Finished r = runToEnd(w.args(in, out.path()), 120s);
    ASSERT_TRUE(r.inTime) << r.output;
    EXPECT_EQ(r.exitCode, w.fullDiskCode) << r.output;
    EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
    for (const std::string& f : w.files) EXPECT_EQ(readAll(out / f), "the old " + f);
    // Nothing beside them: no temporary left, no new file begun.
    std::set<std::string> after = namesIn(out.path());
    for (const char* made : {"frames", "dumps"})
      if (after.count(made) && fs::is_empty(out / made)) after.erase(made);
    EXPECT_EQ(after, before);
    for (const std::string& f : w.files) {
      if (fs::path(f).has_parent_path()) {
        EXPECT_EQ(namesIn((out / f).parent_path()).size(), 2u) << f;
      }
    }
  }
}

// Whole: it starts with the index (moved to the front) and ends with the last frame's data.
void expectWholeVideo(const fs::path& video) {
  const std::string bytes = readAll(video);
  EXPECT_EQ(bytes.substr(4, 4), "ftyp");
  EXPECT_NE(bytes.find("moov"), std::string::npos);
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

using Clock = std::chrono::steady_clock;

std::vector<std::string> recordGreeting(const Inputs& in, const fs::path& out) {
  return yulora({"record", (out / "show.mp4").string(), "--disk", in.disk.string(), "--fps", "2",
                 "--message", "A"});
}

// A recording of the greeting into `out`, started and seen writing its video there (the file
// is open, nameless until whole); null, the test failed, when it ended before.
std::unique_ptr<testing::ChildProcess> recordingInto(const Inputs& in, const fs::path& out) {
  auto r = std::make_unique<testing::ChildProcess>(recordGreeting(in, out));
  if (testing::waitUntil(*r, [&] { return testing::holdsFileIn(r->pid(), out); })) return r;
  r->waitFor(10s);
  ADD_FAILURE() << "it ended before it wrote the video: " << r->output();
  return nullptr;
}

// Fault: a killed record left its .OUT.mp4.part behind, and two runs to one OUT shared it, so
// the one that said it succeeded left a file without streams.
TEST(OutputFiles, AKilledRecordLeavesNothingAndTwoAtOnceBothLeaveAWholeFile) {
  Inputs in;
  TempDir out;
  const fs::path video = out / "show.mp4";
  // The kills fall anywhere in the writing of the video, as long as this machine takes for it
  // now: a run seen from its file's opening to its end.
  Clock::duration writing{};
  {
    auto r = recordingInto(in, out.path());
    ASSERT_TRUE(r);
    const auto opened = Clock::now();
    ASSERT_TRUE(r->waitFor(300s));
    writing = Clock::now() - opened;
    ASSERT_EQ(r->exitCode(), 0) << r->output();
    fs::remove(video);
  }
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<Clock::rep> moment(0, writing.count());
  int killed = 0;
  for (int run = 0; killed < 5 && run < 20; ++run) {
    auto r = recordingInto(in, out.path());
    ASSERT_TRUE(r);
    std::this_thread::sleep_for(Clock::duration(moment(random)));
    r->signal(SIGKILL);
    ASSERT_TRUE(r->waitFor(10s));
    // Killed or not, there is either nothing or the whole video; a run that had placed its
    // video was done before the kill, and is run again.
    if (fs::exists(video)) {
      expectWholeVideo(video);
      EXPECT_EQ(namesIn(out.path()), std::set<std::string>{"show.mp4"});
      fs::remove(video);
      continue;
    }
    ++killed;
    EXPECT_EQ(r->termSignal(), SIGKILL) << r->output();
    EXPECT_TRUE(fs::is_empty(out.path())) << *namesIn(out.path()).begin();
  }
  EXPECT_EQ(killed, 5) << "the recordings ended before the kills";
  testing::ChildProcess first(recordGreeting(in, out.path()));
  testing::ChildProcess second(recordGreeting(in, out.path()));
  ASSERT_TRUE(first.waitFor(300s));
  ASSERT_TRUE(second.waitFor(300s));
  EXPECT_EQ(first.exitCode(), 0) << first.output();
  EXPECT_EQ(second.exitCode(), 0) << second.output();
  EXPECT_EQ(namesIn(out.path()), std::set<std::string>{"show.mp4"});
  expectWholeVideo(video);
}

// Fault: SIGTERM or SIGHUP during a recording left its temporary file behind.
TEST(OutputFiles, ATerminationOrHangUpLeavesNothingBeside) {
  Inputs in;
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir out;
    for (int run = 0;; ++run) {
      ASSERT_LT(run, 5) << "every recording ended before the signal";
      auto r = recordingInto(in, out.path());
      ASSERT_TRUE(r);
      r->signal(sig);
      ASSERT_TRUE(r->waitFor(10s));
      if (r->exited() && r->exitCode() == 0) {  // done before the signal: run again
        fs::remove(out / "show.mp4");
        continue;
      }
      // Ended as the show ends at a request.
      EXPECT_TRUE(r->exited()) << "killed by " << r->termSignal();
      EXPECT_EQ(r->exitCode(), 128 + sig) << r->output();
      EXPECT_TRUE(fs::is_empty(out.path()));
      break;
    }
  }
}

// Fault: a killed create-disk --web left its scratch folder in the temp folder for good. A
// folder cannot be nameless: the next run removes those of runs whose process is gone.
TEST(OutputFiles, AKilledWebPageRunsScratchFolderIsRemovedByTheNext) {
  Inputs in;
  TempDir temp, out;
  pid_t gone = 0;
  {
    testing::ChildProcess ended({"/bin/true"});
    ASSERT_TRUE(ended.waitFor());
    gone = ended.pid();
  }
  const fs::path killed = temp / leftoverName("yulora-web", gone, "AbC123");
  const fs::path running = temp / leftoverName("yulora-web", ::getpid(), "XyZ789");
  for (const fs::path& p : {killed, running}) {
    fs::create_directory(p);
    writeAll(p / "X01N.HSL", "picture");
  }
  const Finished r = runToEnd({"/usr/bin/env", "TMPDIR=" + temp.path().string(), YULORA_BINARY,
                               "create-disk", "--web", (out / "g.html").string(), "--disk",
                               in.disk.string(), "--web-build", in.webBuild.string()});
  ASSERT_TRUE(r.inTime);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running / "X01N.HSL"));
  EXPECT_EQ(namesIn(temp.path()), std::set<std::string>{running.filename().string()});
}

// Fault: create-disk --web read a picture or a browser file of any size into memory.
TEST(OutputFiles, TheWebPageTakesNoInputLargerThanItsKindCanBe) {
  Inputs in;
  TempDir out;
  struct Case {
    fs::path file;
    std::string says;
  } cases[] = {
      {in.webBuild / "yulora.wasm", "more than a browser program can be"},
      {in.webBuild / "page.html", "more than a page template can be"},
      {in.disk / "X01N.HSL", "more than a picture file can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string was = readAll(c.file);
    fs::resize_file(c.file, 1ull << 30);  // sparse: a gigabyte that costs nothing
    const Finished r = runToEnd(yulora({"create-disk", "--web", (out / "g.html").string(), "--disk",
                                        in.disk.string(), "--web-build", in.webBuild.string()}),
                                10s);
    writeAll(c.file, was);
    ASSERT_TRUE(r.inTime);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_LT(r.maxResidentKb, 200'000);
    EXPECT_TRUE(fs::is_empty(out.path()));
  }
}

}  // namespace
}  // namespace yulora
