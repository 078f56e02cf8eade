#include "greeting/greeting_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "app/exit_codes.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

const std::string kMessage = "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1A";

// A program disk: every picture (its own name as its bytes) and a saved message.
struct ProgramDisk {
  ProgramDisk() {
    for (const std::string& n : showPictureFiles()) disk.write(n, "picture " + n);
    disk.write("NAME.DAT", kMessage);
  }
  testing::TempDir disk;
};

// The message of the refusal, or "" when the disk was made.
std::string refusal(const fs::path& from, const fs::path& to, bool force = false) {
  try {
    MakeGreetingDisk(DriveDirs{from, {}}, to, force);
    return "";
  } catch (const DiskError& e) {
    EXPECT_NE(exitCodeOf(e), 0);
    return e.what();
  }
}

TEST(GreetingDisk, CarriesThePicturesButTheProgramDisksMarkAndTheMessage) {
  ProgramDisk program;
  testing::TempDir out;
  const fs::path dir = out / "new" / "disk";
  ASSERT_EQ(refusal(program.disk.path(), dir), "");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 11);
  EXPECT_FALSE(fs::exists(dir / "X10C.HSL"));
  auto read = [&](const std::string& n) {
    std::ifstream in(dir / n, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const std::string& n : showPictureFiles()) {
    if (n == "X10C.HSL") continue;
    EXPECT_EQ(read(n), "picture " + n);
  }
  EXPECT_EQ(read("NAME.DAT"), kMessage);
}

TEST(GreetingDisk, RefusesWithoutACompleteMessageOrAPicture) {
  struct Case {
    const char* what;
    void (*spoil)(testing::TempDir&);
    const char* says;
  } cases[] = {
      {"no NAME.DAT", [](testing::TempDir& d) { fs::remove(d / "NAME.DAT"); }, "NAME.DAT"},
      {"two lines", [](testing::TempDir& d) { d.write("NAME.DAT", "\"A\",\"B\"\r\n\x1A"); },
       "NAME.DAT"},
      {"a picture missing", [](testing::TempDir& d) { fs::remove(d / "X07C.HSL"); }, "X07C.HSL"},
  };
  for (const Case& c : cases) {
    ProgramDisk program;
    c.spoil(program.disk);
    testing::TempDir out;
    const std::string why = refusal(program.disk.path(), out / "g");
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    EXPECT_FALSE(fs::exists(out / "g" / "NAME.DAT")) << c.what;
  }
}

TEST(GreetingDisk, ReplacesFilesOnlyWhenForced) {
  ProgramDisk program;
  testing::TempDir out;
  out.write("x03c.hsl", "mine");
  out.write("X10C.HSL", "mark");
  out.write("NOTES.TXT", "kept");
  const std::string why = refusal(program.disk.path(), out.path());
  EXPECT_NE(why.find("X03C.HSL"), std::string::npos) << why;
  EXPECT_NE(why.find("X10C.HSL"), std::string::npos) << why;
  EXPECT_NE(why.find("--force"), std::string::npos) << why;
  EXPECT_EQ(out.read("x03c.hsl"), "mine");
  EXPECT_FALSE(fs::exists(out / "X01N.HSL"));

  EXPECT_EQ(refusal(program.disk.path(), out.path(), true), "");
  EXPECT_EQ(out.read("x03c.hsl"), "picture X03C.HSL");
  EXPECT_FALSE(fs::exists(out / "X03C.HSL"));  // the file already there, whatever its case
  EXPECT_FALSE(fs::exists(out / "X10C.HSL"));
  EXPECT_EQ(out.read("NOTES.TXT"), "kept");
}

TEST(GreetingDisk, RefusesTheProgramDiskItselfAndAFile) {
  ProgramDisk program;
  EXPECT_NE(refusal(program.disk.path(), program.disk.path(), true), "");
  EXPECT_TRUE(fs::exists(program.disk / "X10C.HSL"));
  testing::TempDir out;
  out.write("plain", "x");
  EXPECT_NE(refusal(program.disk.path(), out / "plain", true), "");
}

// The names in a directory, whatever they are.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Fault: --force opened the files in the way and wrote through them, so a link carried the
// picture into the user's own file, or into the program disk past its guard.
TEST(GreetingDiskLinks, LinksInTheWayAreReplacedNeverWrittenThrough) {
  ProgramDisk program;
  testing::TempDir out, elsewhere;
  elsewhere.write("notes.txt", "my notes");
  elsewhere.write("name.txt", "my name");
  const fs::path g = out / "g";
  fs::create_directories(g);
  fs::create_symlink(elsewhere / "notes.txt", g / "X03C.HSL");
  fs::create_symlink(program.disk / "X01N.HSL", g / "X02C.HSL");
  fs::create_hard_link(program.disk / "X05N.HSL", g / "X06C.HSL");
  fs::create_hard_link(elsewhere / "name.txt", g / "NAME.DAT");
  fs::create_symlink(elsewhere / "nowhere", g / "X07C.HSL");

  ASSERT_EQ(refusal(program.disk.path(), g, true), "");
  EXPECT_EQ(elsewhere.read("notes.txt"), "my notes");
  EXPECT_EQ(elsewhere.read("name.txt"), "my name");
  EXPECT_FALSE(fs::exists(elsewhere / "nowhere"));
  EXPECT_EQ(program.disk.read("X01N.HSL"), "picture X01N.HSL");
  EXPECT_EQ(program.disk.read("X05N.HSL"), "picture X05N.HSL");
  for (const char* n : {"X02C.HSL", "X03C.HSL", "X06C.HSL", "X07C.HSL"}) {
    EXPECT_FALSE(fs::is_symlink(g / n)) << n;
    std::ifstream in(g / n, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture " + std::string(n));
  }
  EXPECT_EQ(fs::hard_link_count(g / "NAME.DAT"), 1u);
  EXPECT_EQ(namesIn(g).size(), 11u) << "nothing left beside the disk's files";
}

// Fault: on a full disk --force left a truncated picture in a disk that still played, and
// said "Input/output error".
TEST(GreetingDiskAllOrNone, AWriteThatFailsLeavesTheOldDiskAsItWas) {
  ProgramDisk program;
  testing::TempDir out;
  const fs::path g = out / "g";
  ASSERT_EQ(refusal(program.disk.path(), g), "");
  std::map<std::string, std::string> before;
  for (const std::string& n : namesIn(g)) {
    std::ifstream in(g / n, std::ios::binary);
    before[n] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A new program disk whose seventh picture does not fit in what is left of the disk.
  for (const std::string& n : showPictureFiles()) program.disk.write(n, "new " + n);
  program.disk.write("X07C.HSL", std::string(6000, 'x'));
  program.disk.write("NAME.DAT", "\"NEW\",\"MESSAGE\",\"HERE\"\r\n\x1A");
  std::string why;
  {
    testing::FileSizeLimit full(4096);
    why = refusal(program.disk.path(), g, true);
  }
  EXPECT_NE(why.find("X07C.HSL"), std::string::npos) << why;
  EXPECT_NE(why.find("File too large"), std::string::npos) << why;
  EXPECT_EQ(namesIn(g).size(), before.size()) << "nothing left beside the disk's files";
  for (const auto& [n, bytes] : before) {
    std::ifstream in(g / n, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << n;
  }
}

// The program as the user runs it.
int yulora(const std::string& args, const testing::TempDir& logs) {
  const std::string command = std::string(YULORA_BINARY) + " " + args + " >" +
                              (logs / "out").string() + " 2>" + (logs / "err").string();
  return testing::runShell(command);
}

TEST(GreetingDisk, CreateDiskMakesADiskThatPlaysOnceWithoutTheMenu) {
  ProgramDisk program;
  // The real pictures when the program disk has been built, so that the pass really plays.
  const fs::path built = fs::path(YULORA_BINARY).parent_path() / "disk";
  for (const std::string& n : showPictureFiles())
    if (fs::exists(built / n))
      fs::copy_file(built / n, program.disk / n, fs::copy_options::overwrite_existing);
  testing::TempDir out, logs;
  const std::string prog = program.disk.path().string(), dir = (out / "greeting").string();

  ASSERT_EQ(yulora("create-disk " + dir + " --disk " + prog, logs), 0) << logs.read("err");
  EXPECT_EQ(yulora("--headless --disk " + dir, logs), 0) << logs.read("err");
  // The program disk itself offers the menu, which headless without keys cannot answer.
  EXPECT_EQ(yulora("--headless --disk " + prog, logs), 3);

  // Again: everything is there already.
  EXPECT_EQ(yulora("create-disk " + dir + " --disk " + prog, logs), 1);
  EXPECT_NE(logs.read("err").find("--force"), std::string::npos) << logs.read("err");
  EXPECT_EQ(yulora("--disk " + prog + " create-disk " + dir + " --force", logs), 0)
      << logs.read("err");

  fs::remove(program.disk / "NAME.DAT");
  EXPECT_EQ(yulora("create-disk " + (out / "other").string() + " --disk " + prog, logs), 1);
  EXPECT_NE(logs.read("err").find("NAME.DAT"), std::string::npos) << logs.read("err");
}

}  // namespace
}  // namespace yulora
