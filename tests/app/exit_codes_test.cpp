#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "app/exit_codes.h"
#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int code;
  std::string output;  // standard output and standard error together
};

// The arguments are as a shell reads them: the cases quote.
Ran yulora(const std::string& env, const std::string& args) {
  const testing::Finished f = testing::runToEnd(
      testing::shellCommand(env + " " + YULORA_BINARY + " " + args), std::chrono::seconds(60));
  return {f.exitCode, f.output};
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
  return s;
}

// The README's table of exit codes, walked for the show and every subcommand: 0 done, 1 an
// error stopped it, 2 a bad command line (or no display for the window), 3 out of keys.
// DISK is the built program disk, WEB the program built for the browser, TMP an empty folder.
struct Case {
  const char* env;  // the environment it runs in, when that matters
  const char* args;
  int code;
  const char* says;  // part of what the program prints
};

constexpr Case kCases[] = {
    {"", "--help", 0, "--disk"},
    {"", "play --help", 0, "mouse-soldier"},
    {"", "--no-such-option", 2, "--no-such-option"},
    {"", "no-such-command", 2, "no-such-command"},
    {"", "--speed 0", 2, "--speed: must be between 0.01 and 1000"},
    {"", "--speed nan", 2, "--speed: must be between"},
    {"", "--speed fast", 2, "--speed"},
    {"", "--volume 2", 2, "--volume: must be between 0 and 1"},
    {"", "--scale 9", 2, "--scale: must be between 1 and 8"},
    {"", "--palette pink", 2, "--palette"},
    {"", "play --headless", 2, "--song"},
    {"", "play --headless --song nosuch", 2, "no song named"},
    {"", "play --headless --speed 0 C", 2, "--speed: must be between"},
    {"", "play --headless MBX9", 2, ""},
    {"", "pack", 2, "SRC"},
    {"", "--headless --disk DISK --message 'MERRY/XMAS!'", 2, "--message"},
    {"", "--headless --disk DISK --keys 'A\\q'", 2, "--keys"},
    {"", "record TMP/x.mp4 --disk DISK --message 'TOO MANY LETTERS'", 2, "at most 10"},
    {"", "record TMP/x.mp4 --disk DISK --keys 'A\\q'", 2, "--keys"},
    {"", "create-disk --web TMP/x.html --message 'A/B/C/D'", 2, "more than three lines"},
    {"", "render-print TMP/none.prn TMP/out.png", 1, "TMP/none.prn"},
    {"", "info TMP/NONE.HSL", 1, ""},
    {"", "unpack TMP/NONE.HSL TMP/out", 1, ""},
    {"", "create-disk TMP/greeting --disk TMP", 1, "holds none of the picture files"},
    {"", "greetings TMP/none.csv TMP/out", 1, "TMP/none.csv"},
    {"", "greetings TMP/none.csv", 2, "OUTDIR"},
    {"", "greetings TMP/none.csv TMP/out --shard 2/2", 2, "--shard"},
    {"", "greetings TMP/none.csv TMP/out --jobs 0", 2, "--jobs"},
    // A list whose every row is made; one with a row it refuses for what it says; one with a
    // row that cannot be written (a folder in its page's place, under a name the folder's
    // manifest notes, so that it is the run's own to replace).
    {"printf 'file,line1,line2,line3\\nann,A,,\\n' >TMP/good.csv &&",
     "greetings TMP/good.csv TMP/good --disk DISK --web-build WEB", 0, "1 made"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/refused.csv &&",
     "greetings TMP/refused.csv TMP/refused --disk DISK --web-build WEB", 4, "1 refused"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/checked.csv &&",
     "greetings TMP/checked.csv TMP/checked --check --disk DISK --web-build WEB", 4,
     "2 rows: 1 not made yet, 1 refused"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/failed.csv && mkdir -p "
     "TMP/failed/ann.html && printf 'output,message,options,hash\\nann.html,A//,,0\\n' "
     ">TMP/failed/manifest.csv &&",
     "greetings TMP/failed.csv TMP/failed --disk DISK --web-build WEB", 1, "2 failed (1 refused)"},
    {"", "greetings TMP/none.csv TMP/out --link ftp://example.org/", 2, "--link"},
    {"", "greetings TMP/none.csv TMP/out --mail", 2, "--from"},
    {"", "record TMP/x.gif --disk DISK --seconds 0", 2, "--seconds"},
    {"", "send TMP/out", 2, "--smtp URL or --eml DIR"},
    {"", "send TMP/out --smtp ftp://example.org", 2, "--smtp"},
    {"env -u YULORA_SMTP_PASSWORD", "send TMP/out --smtp smtp://example.org --user me", 2,
     "--password-file"},
    {"", "send TMP/out --eml TMP/eml", 1, "holds no mails"},
    {"", "--headless --disk TMP/none", 1, "no folder TMP/none"},
    {"", "--headless --disk TMP", 1, "the folder TMP holds none of the picture files"},
    {"", "--headless --disk DISK/X01N.HSL", 1, "is not a folder"},
    {"", "--headless --disk DISK --sound-log TMP/none/log", 1, "sound log"},
    {"", "--headless --disk DISK", 3, ""},
    {"", "--headless --disk DISK --keys E", 0, ""},
    {"", "play --headless --song snow", 0, ""},
    {"env -u DISPLAY -u WAYLAND_DISPLAY", "--disk DISK --mute", 2, "--headless --keys"},
    {"env SDL_AUDIODRIVER=none", "play C", 1, "no sound device"},
};

TEST(ExitCodes, EveryCommandKeepsToTheTable) {
  testing::TempDir tmp;
  const std::string disk = (fs::path(YULORA_BINARY).parent_path() / "disk").string();
  const auto filled = [&](const std::string& s) {
    return replaced(replaced(replaced(s, "DISK", disk), "WEB", YULORA_WEB_BUILD), "TMP",
                    tmp.path().string());
  };
  for (const Case& c : kCases) {
    const std::string args = filled(c.args);
    const Ran r = yulora(filled(c.env), args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    const std::string says = replaced(c.says, "TMP", tmp.path().string());
    EXPECT_NE(r.output.find(says), std::string::npos) << c.args << "\n" << r.output;
  }
}

// Fault: the hint said "yulora record ..." where the program is build/yulora, which a shell in
// the source folder does not find by that name.
TEST(ExitCodes, TheNoDisplayHintNamesTheProgramAsItIsTyped) {
  const fs::path program = YULORA_BINARY;
  const fs::path top = program.parent_path().parent_path();
  const std::string disk = (program.parent_path() / "disk").string();
  const Ran r = yulora("cd '" + top.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY",
                       "--disk " + disk + " --mute");
  EXPECT_EQ(r.code, 2) << r.output;
  const std::string typed = fs::relative(program, top).string();
  EXPECT_NE(r.output.find("(" + typed + " record greeting.mp4"), std::string::npos) << r.output;
}

// Each kind of end the layers raise, as they raise it, and the code it must give: a kind added
// to the table without a case here, or one that slips to another code, fails.
TEST(ExitCodes, EachKindOfEndGivesItsCode) {
  struct KindCase {
    const char* kind;
    std::exception_ptr end;
    int code;
  };
  const auto raised = [](const auto& e) { return std::make_exception_ptr(e); };
  const KindCase cases[] = {
      {"ExitChosen", raised(ExitChosen()), 0},
      {"WindowClosed", raised(WindowClosed()), 0},
      {"UsageError", raised(UsageError("--printer-raw goes with a print queue")), 2},
      {"NoDisplay", raised(NoDisplay("no display")), 2},
      {"KeysRanOut", raised(KeysRanOut("headless: the key script ran out")), 3},
      {"Interrupted", raised(Interrupted(SIGINT)), 130},
      {"MessageError", raised(MessageError("the message is too long")), 1},
      {"DiskError", raised(DiskError("the disk is missing")), 1},
      {"ListError", raised(ListError("row 2: not an entry")), 1},
      {"MailError", raised(MailError("holds no mails")), 1},
      {"VideoJobError", raised(VideoJobError("cannot start a recording")), 1},
      {"RecordingError", raised(RecordingError("cannot record x")), 1},
      {"PageError", raised(PageError("no program built for the browser")), 1},
      {"NoSoundDevice", raised(NoSoundDevice("no sound device")), 1},
      {"OutputFileError", raised(OutputFileError("the sound log: cannot write")), 1},
      {"FileError", raised(FileError(2, "cannot open x")), 1},
      {"DosError", raised(DosError(kDeviceTimeout, "the printer does not answer")), 1},
      {"PictureError", raised(PictureError("not a picture")), 1},
      {"MusicError", raised(MusicError("CX", 1, "no note X")), 1},
  };
  std::set<std::string> covered;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    covered.insert(c.kind);
    EXPECT_EQ(exitCodeOf(c.end), c.code);
  }
  for (const ExitKind& kind : kExitKinds) EXPECT_TRUE(covered.contains(kind.name)) << kind.name;

  // A stop asked for by a signal gives that signal's code, as a shell reports it.
  EXPECT_EQ(exitCodeOf(raised(Interrupted(SIGTERM))), 143);
  EXPECT_EQ(exitCodeOf(raised(Interrupted(SIGHUP))), 129);
  // What no layer names is an error; a run that ended with none is done.
  EXPECT_EQ(exitCodeOf(raised(std::logic_error("unexpected"))), 1);
  EXPECT_EQ(exitCodeOf(std::exception_ptr()), 0);
  // The mails' runs: every mail, all but the refused rows', some failed.
  EXPECT_EQ(exitCodeOf(MailsOutcome::AllDone), 0);
  EXPECT_EQ(exitCodeOf(MailsOutcome::RowsRefused), 4);
  EXPECT_EQ(exitCodeOf(MailsOutcome::SomeFailed), 1);
}

}  // namespace
}  // namespace yulora
