// The words of the commands the program prints, read back by a real shell.
#include "system/shell_word.h"

#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"

namespace yulora {
namespace {

// Whatever the word holds, /bin/sh hands the program exactly the text; a plain word stays
// as it is.
TEST(ShellWord, TheShellReadsBackEveryTextWhole) {
  struct Case {
    std::string text;
    bool plain;
  } cases[] = {
      {"/home/ann/greeting.mp4", true},
      {"build/yulora", true},
      {"IT'S/A/GIFT", false},
      {"/tmp/my disk", false},
      {"'", false},
      {"''quoted''", false},
      {"\"$HOME\" `id` $(id) \\n", false},
      {"*.mp4 ?[ab]", false},
      {"~/disk", false},      // a tilde at the start is the home folder
      {"a=b/yulora", false},  // first in a command, a word with = sets a variable
      {"line\nbreak\ttab", false},
      {"NO\xc3\x8bL", false},  // any byte beyond ASCII
      {"-", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string word = shellWord(c.text);
    EXPECT_EQ(word == c.text, c.plain) << word;
    const testing::Finished f = testing::runToEnd({"/bin/sh", "-c", "printf %s " + word});
    ASSERT_TRUE(f.inTime);
    EXPECT_EQ(f.exitCode, 0) << f.output;
    EXPECT_EQ(f.standardOutput, c.text) << word;
  }
}

}  // namespace
}  // namespace yulora
