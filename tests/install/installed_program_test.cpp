// The program as a user gets it: installed into a prefix, or unpacked from the .deb, run with
// a home of its own and its program disk read-only.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct Ran {
  int status = -1;
  std::string output;
};

// A shell command line, with both its streams.
Ran run(const std::string& command) {
  const testing::Finished f =
      testing::runToEnd(testing::shellCommand(command), std::chrono::minutes(5));
  return {f.exitCode, f.output};
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    files[e.path().filename().string()] = readFile(e.path());
  return files;
}

// A user of the installed program: a home of their own, and the data directory named or not.
struct User {
  TempDir home;
  bool namesDataHome;
  fs::path dataHome() const { return home / "data"; }
  fs::path files() const {
    return namesDataHome ? dataHome() / "yulora" : home / ".local/share/yulora";
  }
  std::string env() const {
    const std::string home = "HOME=" + this->home.path().string();
    return "cd " + this->home.path().string() + " && env " +
           (namesDataHome ? home + " XDG_DATA_HOME=" + dataHome().string()
                          : "-u XDG_DATA_HOME " + home);
  }
};

const char* kSaveMessage = "--headless --keys '21MERRY\\rCHRISTMAS\\rTO ALL\\r E'";

// Saves a message with the installed program, plays it again and makes a greeting disk of
// it, leaving the installed program disk as it was.
void playsAndSavesInTheUsersFiles(const fs::path& root, const fs::path& bin) {
  const fs::path disk = root / "share/yulora/disk";
  ASSERT_TRUE(fs::is_directory(disk));
  ASSERT_EQ(run("chmod -R a-w " + disk.string()).status, 0);
  const auto installed = contents(disk);
  const std::string yulora = bin.string();

  for (bool namesDataHome : {true, false}) {
    SCOPED_TRACE(namesDataHome ? "XDG_DATA_HOME set" : "XDG_DATA_HOME unset");
    User u{{}, namesDataHome};
    const Ran saved = run(u.env() + " " + yulora + " " + kSaveMessage);
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::string name = readFile(u.files() / "NAME.DAT");
    ASSERT_EQ(name.size(), 128u);
    EXPECT_EQ(name.substr(0, 31), "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a");
    EXPECT_EQ(contents(disk), installed);

    // With no program disk in drive A the saved message plays once and the program ends.
    const fs::path emptyDrive = u.home / "empty";
    fs::create_directories(emptyDrive);
    const Ran again = run(u.env() + " " + yulora + " --headless --drive-a " + emptyDrive.string());
    EXPECT_EQ(again.status, 0) << again.output;
    // From the program disk the title menu waits for keys: the saved message is no greeting.
    EXPECT_EQ(run(u.env() + " " + yulora + " --headless").status, 3);

    const fs::path greeting = u.home / "greeting";
    const Ran made = run(u.env() + " " + yulora + " create-disk " + greeting.string());
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(readFile(greeting / "NAME.DAT"), name);
    EXPECT_FALSE(fs::exists(greeting / "X10C.HSL"));
    const Ran played = run(u.env() + " " + yulora + " --headless --disk " + greeting.string());
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(contents(disk), installed);
  }
  run("chmod -R u+w " + disk.string());
}

fs::path theDeb() {
  for (const auto& e : fs::directory_iterator(YULORA_PACKAGE_DIR))
    if (e.path().extension() == ".deb") return e.path();
  return {};
}

TEST(Installed, PrefixInstallKeepsTheUsersFilesInTheirHome) {
  TempDir t;
  const fs::path prefix = t / "prefix";
  const Ran installed =
      run("cmake --install " + std::string(YULORA_BUILD_DIR) + " --prefix " + prefix.string());
  ASSERT_EQ(installed.status, 0) << installed.output;
  // Moved elsewhere it still finds its disk.
  fs::rename(prefix, t / "moved");
  playsAndSavesInTheUsersFiles(t / "moved", t / "moved/bin/yulora");
}

TEST(Installed, TheDebUnpackedRunsAndDependsOnRuntimePackagesOnly) {
  const fs::path deb = theDeb();
  ASSERT_FALSE(deb.empty()) << "no .deb in " << YULORA_PACKAGE_DIR;
  TempDir t;
  ASSERT_EQ(run("dpkg-deb -x " + deb.string() + " " + t.path().string()).status, 0);
  playsAndSavesInTheUsersFiles(t / "usr", t / "usr/bin/yulora");

  const Ran depends = run("dpkg-deb -f " + deb.string() + " Depends");
  ASSERT_EQ(depends.status, 0);
  std::set<std::string> packages;
  const std::regex name(R"(([a-z0-9][a-z0-9+.-]+)(\s*\([^)]*\))?)");
  for (std::sregex_iterator m(depends.output.begin(), depends.output.end(), name), end; m != end;
       ++m)
    packages.insert((*m)[1]);
  EXPECT_TRUE(packages.count("libsdl2-2.0-0")) << depends.output;
  for (const std::string& p : packages) {
    EXPECT_FALSE(p.ends_with("-dev")) << p;
    EXPECT_EQ(run("dpkg-query -W -f='${Status}' " + p).output, "install ok installed") << p;
  }
}

TEST(Installed, TheDebHasNoLintianErrors) {
  const fs::path deb = theDeb();
  ASSERT_FALSE(deb.empty());
  const Ran lint = run("lintian --no-tag-display-limit " + deb.string());
  std::istringstream lines(lint.output);
  for (std::string line; std::getline(lines, line);) EXPECT_FALSE(line.starts_with("E:")) << line;
}

// The desktop entry, the AppStream metadata and the icons as installed.
TEST(Installed, DesktopEntryMetadataAndIconsAreValid) {
  TempDir t;
  ASSERT_EQ(
      run("cmake --install " + std::string(YULORA_BUILD_DIR) + " --prefix " + t.path().string())
          .status,
      0);
  const fs::path share = t / "share";
  const Ran desktop =
      run("desktop-file-validate " + (share / "applications/org.yulora.Yulora.desktop").string());
  EXPECT_EQ(desktop.status, 0) << desktop.output;
  EXPECT_EQ(desktop.output, "");
  const Ran meta = run("appstreamcli validate --no-net " +
                       (share / "metainfo/org.yulora.Yulora.metainfo.xml").string());
  EXPECT_EQ(meta.status, 0) << meta.output;

  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const fs::path icon = share / "icons/hicolor" /
                          (std::to_string(size) + "x" + std::to_string(size)) /
                          "apps/org.yulora.Yulora.png";
    const std::string png = readFile(icon);
    ASSERT_GE(png.size(), 24u) << icon;
    ASSERT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), size) << icon;
    EXPECT_EQ(be32(20), size) << icon;
  }
}

// Long option names of one command's --help, and its subcommands.
struct Listed {
  std::set<std::string> options;
  std::set<std::string> commands;
};

Listed fromHelp(const std::string& help) {
  Listed l;
  std::istringstream lines(help);
  bool inCommands = false;
  const std::regex option(R"(^\s+(-\w,)?(--[\w-]+))");
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != ' ') {
      inCommands = line.starts_with("Subcommands:");
      continue;
    }
    std::smatch m;
    if (std::regex_search(line, m, option))
      l.options.insert(m[2]);
    else if (inCommands)
      l.commands.insert(line.substr(line.find_first_not_of(' '), line.find_first_of(' ', 2) - 2));
  }
  return l;
}

// The same from the manual page: the show's options, then a subsection per subcommand.
std::map<std::string, Listed> fromManPage(const std::string& page) {
  std::map<std::string, Listed> sections;
  std::string current;
  bool heading = false;
  std::istringstream lines(std::regex_replace(page, std::regex(R"(\\-)"), "-"));
  const std::regex subsection(R"(^\.SS "yulora ([\w-]+))");
  const std::regex option(R"(--[\w-]+)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.starts_with(".SH")) {
      current = line == ".SH OPTIONS" ? "" : "(other)";
    } else if (std::regex_search(line, m, subsection)) {
      current = m[1];
      sections[""].commands.insert(current);
    } else if (heading && (line.starts_with(".B ") || line.starts_with(".BI "))) {
      for (std::sregex_iterator o(line.begin(), line.end(), option), end; o != end; ++o)
        sections[current].options.insert(o->str());
    }
    heading = line == ".TP";
  }
  sections.erase("(other)");
  return sections;
}

TEST(Installed, ManPageListsEveryOptionAndCommandOfHelp) {
  TempDir t;
  ASSERT_EQ(
      run("cmake --install " + std::string(YULORA_BUILD_DIR) + " --prefix " + t.path().string())
          .status,
      0);
  const Ran page = run("gzip -dc " + (t / "share/man/man1/yulora.1.gz").string());
  ASSERT_EQ(page.status, 0);
  auto man = fromManPage(page.output);
  const std::string yulora = (t / "bin/yulora").string();

  const Listed top = fromHelp(run(yulora + " --help").output);
  ASSERT_FALSE(top.options.empty());
  ASSERT_FALSE(top.commands.empty());
  EXPECT_EQ(man[""].options, top.options);
  EXPECT_EQ(man[""].commands, top.commands);
  // A subcommand's -h, --help is named once, with the show's options.
  for (const std::string& cmd : top.commands) {
    SCOPED_TRACE(cmd);
    auto options = fromHelp(run(yulora + " " + cmd + " --help").output).options;
    ASSERT_EQ(options.erase("--help"), 1u);
    EXPECT_EQ(man[cmd].options, options);
  }
  EXPECT_TRUE(page.output.starts_with(".TH YULORA 1 ")) << page.output.substr(0, 80);
  EXPECT_NE(page.output.find("\"User Commands\""), std::string::npos);
  // Every exit code the program has, as the table in app/exit_codes.h gives them.
  const std::string exits = page.output.substr(page.output.find(".SH EXIT STATUS"));
  const std::string table = readFile(fs::path(YULORA_SOURCE_DIR) / "src/app/exit_codes.h");
  const std::regex code(R"(constexpr int kExit\w+ = (\d+);)");
  int codes = 0;
  for (std::sregex_iterator m(table.begin(), table.end(), code), end; m != end; ++m, ++codes)
    EXPECT_NE(exits.find(".B " + (*m)[1].str() + "\n"), std::string::npos) << (*m)[1];
  EXPECT_GE(codes, 5);
  const Ran lint =
      run("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
          (t / "share/man/man1/yulora.1.gz").string() + " >/dev/null");
  EXPECT_EQ(lint.output, "");
}

// The first table after a heading of the README: the option names (--NAME) of its first
// column, or the command each row's first column names ("`yulora NAME ...`").
std::set<std::string> firstColumnOfTable(const std::string& readme, const std::string& heading,
                                         bool commands) {
  std::set<std::string> names;
  std::istringstream lines(readme.substr(readme.find("\n" + heading + "\n") + 1));
  std::string line;
  std::getline(lines, line);
  bool inTable = false;
  const std::regex option(R"(--[\w-]+)");
  const std::regex command(R"(`yulora ([\w-]+))");
  while (std::getline(lines, line)) {
    if (!line.starts_with("|")) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    if (line.starts_with("|---")) continue;
    std::size_t end = 1;  // the first | that is no "\|" inside the cell
    while (end < line.size() && (line[end] != '|' || line[end - 1] == '\\')) ++end;
    const std::string cell = line.substr(0, end);
    const std::regex& what = commands ? command : option;
    for (std::sregex_iterator m(cell.begin(), cell.end(), what), end; m != end; ++m)
      names.insert(commands ? (*m)[1].str() : m->str());
  }
  return names;
}

// The README as installed lists what --help lists: the show's options, the commands, and
// the options of `yulora record`.
TEST(Installed, ReadmeTablesListEveryOptionAndCommandOfHelp) {
  TempDir t;
  ASSERT_EQ(
      run("cmake --install " + std::string(YULORA_BUILD_DIR) + " --prefix " + t.path().string())
          .status,
      0);
  const std::string readme = readFile(t / "share/doc/yulora/README.md");
  ASSERT_FALSE(readme.empty());
  const std::string yulora = (t / "bin/yulora").string();
  const Listed top = fromHelp(run(yulora + " --help").output);
  EXPECT_EQ(firstColumnOfTable(readme, "## Running the show", false), top.options);
  EXPECT_EQ(firstColumnOfTable(readme, "## Other commands", true), top.commands);
  auto record = fromHelp(run(yulora + " record --help").output).options;
  record.erase("--help");
  EXPECT_EQ(firstColumnOfTable(readme, "## Sending a video greeting", false), record);
  const Ran version = run(yulora + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(std::regex_match(version.output, std::regex("yulora [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.output;
}

}  // namespace
}  // namespace yulora
