#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace yulora {

// A letter of the PC's character set (code page 437) beyond A to Z that a message line
// holds. A small letter with a capital in the set is kept as that capital; one without
// (à, ê, ...) is kept as itself and drawn in large letters as the capital with its accent.
struct MessageLetter {
  unsigned char code;       // what a message line holds
  unsigned char smallCode;  // the small letter's code: typed, it becomes `code`
  char32_t capital;         // the letter as the large letters draw it and the outside shows it
  char32_t small;
};

inline constexpr std::size_t kMessageLetterCount = 25;

// The accented letters of a message, in the order of their large letters (after A to Z,
// the blank, the apostrophe and the dash).
std::span<const MessageLetter> messageLetters();

// The entry for a code, small or kept, if it is one of the message's accented letters.
const MessageLetter* messageLetterFor(unsigned char code);

// The code of the PC's character set for a character typed outside (a capital or small
// letter of the table above, or printable ASCII), if it has one.
std::optional<unsigned char> codeFor(char32_t c);

// The capital a field keeps for a typed code: a to z and the small accented letters
// with a capital in the set become it; every other code stays.
unsigned char capitalCode(unsigned char code);

// A line of the PC's codes as the outside reads it, in UTF-8: ASCII as it is, an accented
// letter as the capital the large letters draw, any other code as U+FFFD.
std::string utf8FromCodes(std::string_view codes);

// The next character of UTF-8 text at i, moving i past it; nullopt for a byte that does not
// start a well-formed character (i moves past that byte alone).
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& i);
std::string utf8(char32_t c);

}  // namespace yulora
