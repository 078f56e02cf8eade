#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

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
    // row that cannot be written (a folder in its page's place).
    {"printf 'file,line1,line2,line3\\nann,A,,\\n' >TMP/good.csv &&",
     "greetings TMP/good.csv TMP/good --disk DISK --web-build WEB", 0, "1 made"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/refused.csv &&",
     "greetings TMP/refused.csv TMP/refused --disk DISK --web-build WEB", 4, "1 refused"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/checked.csv &&",
     "greetings TMP/checked.csv TMP/checked --check --disk DISK --web-build WEB", 4,
     "2 rows: 1 not made yet, 1 refused"},
    {"printf 'file,line1,line2,line3\\nann,A,,\\nbob,A@,,\\n' >TMP/failed.csv && mkdir -p "
     "TMP/failed/ann.html &&",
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

}  // namespace
}  // namespace yulora
