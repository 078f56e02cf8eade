#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace yulora {
namespace {

TEST(KeyScript, EscapesBecomeThePcKeys) {
  // The digits after F are read as far as they go: \F10 is one key, not F1 and a 0, while \F2x
  // ends at the x.
  const auto keys = parseKeyScript("a\\r\\b\\e\\\\\\F1\\F10\\F2x");
  const std::deque<Key> expect{
      "a", "\r", "\b", "\x1b", "\\", functionKey(1), functionKey(10), functionKey(2), "x"};
  EXPECT_EQ(keys, expect);
  EXPECT_EQ(functionKey(1), Key({'\0', char(59)}));
  EXPECT_EQ(functionKey(10), Key({'\0', char(68)}));
}

// Text in UTF-8: a letter of the PC's character set is its code, one the set lacks the keys of
// its plain letters.
TEST(KeyScript, CharactersBecomeTheirCodesInThePCsSet) {
  std::vector<std::string> folded;
  const auto keys = parseKeyScript("é\\rÉÑàŁß", &folded);
  const std::deque<Key> expect{"\x82", "\r", "\x90", "\xA5", "\x85", "L", "s", "s"};
  EXPECT_EQ(keys, expect);
  EXPECT_EQ(folded, (std::vector<std::string>{"Ł as L", "ß as ss"}));
}

TEST(KeyScript, BadEscapesAndCharactersWithoutAKeyAreRefused) {
  for (const char* bad : {"\\", "\\q", "\\F", "\\F0", "\xff", "A\xC3", "Я", "€"})
    EXPECT_THROW(parseKeyScript(bad), std::invalid_argument) << bad;
}

TEST(Keyboard, FlushDiscardsTypedKeysButNeverTheScript) {
  Keyboard k;
  k.setScript(parseKeyScript("12"));
  k.type("x");
  EXPECT_TRUE(k.waiting());
  k.flush();
  EXPECT_FALSE(k.waiting());
  EXPECT_EQ(k.poll(), "1");
  k.type("y");
  EXPECT_EQ(k.poll(), "y");  // a waiting key comes before the script
  EXPECT_EQ(k.poll(), "2");
  EXPECT_EQ(k.poll(), "");
  EXPECT_TRUE(k.scriptEmpty());
}

}  // namespace
}  // namespace yulora
