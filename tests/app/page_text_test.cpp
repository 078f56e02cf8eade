// The page's text for its compressed parts: every length comes back whole through a reader
// written apart from the writer (as the page's script reads it), in characters that are safe in
// a JSON string and a script element.
#include "app/page/page_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace yulora {
namespace {

// Five characters to four bytes; a short last group of n characters reads as n - 1 bytes,
// its missing characters taken as the highest digit.
std::string read(const std::string& text) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); at += 5) {
    const std::size_t n = std::min<std::size_t>(5, text.size() - at);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 5; ++i)
      value = value * 85 + (i < n ? kPageTextDigits.find(text[at + i]) : 84);
    EXPECT_LT(value, 1ull << 32) << "group at " << at;
    for (std::size_t i = 0; i + 1 < n; ++i) bytes += static_cast<char>(value >> (24 - 8 * i));
  }
  return bytes;
}

TEST(PageText, EveryLengthComesBackWholeInSafeCharacters) {
  // The lowest and the highest bytes, where a short group's rounding could spill over.
  for (const char fill : {'\x00', '\xff', '\x5a'})
    for (std::size_t length = 0; length <= 9; ++length) {
      SCOPED_TRACE(std::to_string(length) + " bytes of " + std::to_string(fill & 0xff));
      std::string bytes(length, fill);
      for (std::size_t i = 0; fill == '\x5a' && i < length; ++i)
        bytes[i] = static_cast<char>(i * 97 + 13);
      const std::string text = pageText(bytes);
      EXPECT_EQ(text.size(), length / 4 * 5 + (length % 4 ? length % 4 + 1 : 0));
      EXPECT_EQ(text.find_first_of("\"'`\\&/<>@"), std::string::npos) << text;
      for (char c : text) EXPECT_NE(kPageTextDigits.find(c), std::string::npos) << c;
      EXPECT_EQ(read(text), bytes);
    }
}

}  // namespace
}  // namespace yulora
