// The script that installs the packages the work needs, against a package system of our own
// (stand-ins for dpkg-query, apt-get and id on the PATH) that lacks the packages a case names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

const std::string kScript = std::string(YULORA_SOURCE_DIR) + "/tools/install-deps.sh";

// The stand-ins: a package is installed unless $MISSING names it; apt-get installs whatever
// it is given, saying so as apt-get does.
void writeStandIns(const testing::TempDir& bin) {
  bin.write("dpkg-query",
            "#!/bin/sh\n"
            "for p; do :; done\n"
            "case \" $MISSING \" in *\" $p \"*) exit 1 ;; esac\n"
            "printf 'install ok installed'\n");
  bin.write("apt-get",
            "#!/bin/sh\n"
            "[ \"$1\" = update ] && exit 0\n"
            "for p; do case \"$p\" in -*|install) ;; *) echo \"Inst $p\"; echo \"Setting up $p\";; "
            "esac; done\n");
  bin.write("id", "#!/bin/sh\necho 0\n");
  for (const char* f : {"dpkg-query", "apt-get", "id"})
    fs::permissions(bin / f, fs::perms::owner_all, fs::perm_options::add);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Fault: it said "missing 13 Debian packages:" and named 15.
TEST(InstallDeps, SaysHowManyPackagesAreMissingAndNamesEachOnce) {
  testing::TempDir bin;
  writeStandIns(bin);
  struct Case {
    const char* group;
    std::string missing;
  } cases[] = {
      {"all", "python3"},  // in two groups
      {"all", "cmake python3 libgtest-dev emscripten chromium python3-numpy"},
      {"program", "g++ libsdl2-dev libcsv-dev"},
      {"web", "node-acorn ccache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    testing::RunOptions o;
    o.environment = {"PATH=" + bin.path().string() + ":/usr/bin:/bin", "MISSING=" + c.missing};
    const testing::Finished f = testing::runToEnd({"bash", kScript, c.group}, o);
    ASSERT_TRUE(f.inTime);
    EXPECT_EQ(f.exitCode, 0) << f.output;
    const std::string said = "missing ";
    const std::size_t at = f.standardOutput.find(said);
    ASSERT_NE(at, std::string::npos) << f.output;
    const std::string line = f.standardOutput.substr(at, f.standardOutput.find('\n', at) - at);
    const std::vector<std::string> w = words(line.substr(line.find(':') + 1));
    const std::set<std::string> named(w.begin(), w.end());
    EXPECT_EQ(named.size(), w.size()) << "a name twice: " << line;
    const std::vector<std::string> expected = words(c.missing);
    EXPECT_EQ(named, std::set<std::string>(expected.begin(), expected.end())) << line;
    EXPECT_EQ(line.substr(0, line.find(':')),
              said + std::to_string(expected.size()) + " Debian packages")
        << line;
    EXPECT_NE(f.standardOutput.find("installed " + std::to_string(expected.size()) + " packages"),
              std::string::npos)
        << f.output;
  }
}

}  // namespace
}  // namespace yulora
