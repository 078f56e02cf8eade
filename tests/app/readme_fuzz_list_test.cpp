// The README's list of fuzzed inputs names every fuzz target there is, and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace yulora {
namespace {

namespace fs = std::filesystem;

TEST(Readme, ItsFuzzedInputsAreTheFuzzTargets) {
  const fs::path source = YULORA_SOURCE_DIR;
  std::ifstream in(source / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::size_t from = readme.find("- `make fuzz SECONDS=");
  ASSERT_NE(from, std::string::npos);
  // The item ends where the next one begins; if it is the last, find gives npos and substr stops
  // at the end of the text.
  const std::string item = readme.substr(from, readme.find("\n- ", from + 1) - from);

  std::set<std::string> listed;
  // A name counts only when it stands in backquotes inside parentheses, in small letters and
  // underscores.
  const std::regex name(R"(\(`([a-z_]+)`\))");
  for (std::sregex_iterator it(item.begin(), item.end(), name), end; it != end; ++it)
    listed.insert((*it)[1]);
  std::set<std::string> targets;
  for (const auto& f : fs::directory_iterator(source / "fuzz")) {
    const std::string n = f.path().filename().string();
    // Nine is the length of _fuzz.cpp, so song_fuzz.cpp would give song.
    if (n.ends_with("_fuzz.cpp")) targets.insert(n.substr(0, n.size() - 9));
  }
  EXPECT_EQ(listed, targets);
}

}  // namespace
}  // namespace yulora
