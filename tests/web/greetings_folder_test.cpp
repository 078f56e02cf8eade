// `yulora greetings` shares its folder with the user's own files: it replaces only what it
// made itself, unless told to with --force.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::Finished;
using testing::TempDir;

using testing::kBinary;

Finished greetings(const TempDir& tmp, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {
      kBinary.string(),       "greetings",     (tmp / "list.csv").string(),
      (tmp / "out").string(), "--disk",        (kBinary.parent_path() / "disk").string(),
      "--web-build",          YULORA_WEB_BUILD};
  args.insert(args.end(), more.begin(), more.end());
  const Finished r = testing::runToEnd(args, std::chrono::minutes(2));
  EXPECT_TRUE(r.inTime);
  return r;
}

TempDir listIn() {
  TempDir tmp;
  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\nbob,HAPPY,,\n");
  fs::create_directory(tmp / "out");
  return tmp;
}

// Fault: a file of the user's under a row's name was replaced without a word, exit 0.
TEST(GreetingsFolder, AUsersFileUnderARowsNameIsKeptAndTheRowRefused) {
  TempDir tmp = listIn();
  tmp.write("out/ann.html", "my own page");
  const Finished r = greetings(tmp);
  EXPECT_EQ(r.exitCode, 4) << r.output;  // a row refused, the list's to mend
  EXPECT_NE(r.standardError.find("row 2"), std::string::npos) << r.output;
  EXPECT_NE(r.standardError.find("ann.html is a file this program did not make"), std::string::npos)
      << r.output;
  EXPECT_EQ(tmp.read("out/ann.html"), "my own page");
  EXPECT_TRUE(fs::exists(tmp / "out/bob.html"));

  // Its own files it replaces: run again after a change of message, nothing is refused.
  tmp.write("list.csv", "file,line1,line2,line3\nbob,NOEL,,\n");
  const Finished again = greetings(tmp);
  EXPECT_EQ(again.exitCode, 0) << again.output;

  tmp.write("list.csv", "file,line1,line2,line3\nann,MERRY,,\n");
  const Finished forced = greetings(tmp, {"--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.output;
  EXPECT_NE(tmp.read("out/ann.html"), "my own page");
}

// Fault: an index.html, results.csv or manifest.csv of the user's was replaced by the run's own.
TEST(GreetingsFolder, AForeignIndexOrManifestStopsTheRunBeforeAnythingIsWritten) {
  for (const std::string name :
       {"index.html", "results.csv", "manifest.csv", "manifest-0-of-2.csv"}) {
    SCOPED_TRACE(name);
    TempDir tmp = listIn();
    tmp.write("out/" + name, "file,notes\nmine,keep me\n");
    const Finished r = greetings(tmp);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.standardError.find(name), std::string::npos) << r.output;
    EXPECT_NE(r.standardError.find("--force"), std::string::npos) << r.output;
    EXPECT_EQ(tmp.read("out/" + name), "file,notes\nmine,keep me\n");
    EXPECT_FALSE(fs::exists(tmp / "out/ann.html"));

    const Finished forced = greetings(tmp, {"--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_TRUE(fs::exists(tmp / "out/ann.html"));
  }
}

}  // namespace
}  // namespace yulora
