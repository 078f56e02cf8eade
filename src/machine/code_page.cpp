/*
 * Translates between code page 437, Unicode and UTF-8 for the characters that messages and typed
 * input use. One constant table of accented letters backs the lookups in both directions, while
 * ASCII is handled apart from it. The UTF-8 functions work a character at a time: nextUtf8 decodes
 * and validates, utf8 encodes, and utf8FromCodes joins the table to the encoder.
 */
#include "machine/code_page.h"

#include <algorithm>
#include <array>

namespace yulora {

namespace {

// Every accented letter of code page 437, in the order of the finale's large letters: first
// those with a capital in the set, then those without, by their codes. One letter a line.
// clang-format off
constexpr std::array<MessageLetter, kMessageLetterCount> kLetters = {{
    {0x80, 0x87, U'Ç', U'ç'},
    {0x90, 0x82, U'É', U'é'},
    {0x8E, 0x84, U'Ä', U'ä'},
    {0x8F, 0x86, U'Å', U'å'},
    {0x92, 0x91, U'Æ', U'æ'},
    {0x99, 0x94, U'Ö', U'ö'},
    {0x9A, 0x81, U'Ü', U'ü'},
    {0xA5, 0xA4, U'Ñ', U'ñ'},
    {0x83, 0x83, U'Â', U'â'},
    {0x85, 0x85, U'À', U'à'},
    {0x88, 0x88, U'Ê', U'ê'},
    {0x89, 0x89, U'Ë', U'ë'},
    {0x8A, 0x8A, U'È', U'è'},
    {0x8B, 0x8B, U'Ï', U'ï'},
    {0x8C, 0x8C, U'Î', U'î'},
    {0x8D, 0x8D, U'Ì', U'ì'},
    {0x93, 0x93, U'Ô', U'ô'},
    {0x95, 0x95, U'Ò', U'ò'},
    {0x96, 0x96, U'Û', U'û'},
    {0x97, 0x97, U'Ù', U'ù'},
    {0x98, 0x98, U'Ÿ', U'ÿ'},
    {0xA0, 0xA0, U'Á', U'á'},
    {0xA1, 0xA1, U'Í', U'í'},
    {0xA2, 0xA2, U'Ó', U'ó'},
    {0xA3, 0xA3, U'Ú', U'ú'},
}};
// clang-format on

}  // namespace

std::span<const MessageLetter> messageLetters() {
  return kLetters;
}

// Searches both code columns, so 0x87 and 0x80 find the same entry. The pointer leads into the
// constant table and stays valid for the whole run; plain ASCII gives null.
const MessageLetter* messageLetterFor(unsigned char code) {
  const auto at = std::find_if(kLetters.begin(), kLetters.end(), [code](const MessageLetter& l) {
    return l.code == code || l.smallCode == code;
  });
  return at == kLetters.end() ? nullptr : &*at;
}

std::optional<unsigned char> codeFor(char32_t c) {
  if (c >= 32 && c <= 126) return static_cast<unsigned char>(c);
  for (const MessageLetter& l : kLetters) {
    // Where the set has no capital, both columns hold one code, so Â and â both give 0x83.
    if (l.capital == c) return l.code;
    if (l.small == c) return l.smallCode;
  }
  return std::nullopt;
}

// A to Z lie 32 below a to z. In the table, 0x82 (é) becomes 0x90 (É), while 0x83 (â) maps to
// itself.
unsigned char capitalCode(unsigned char code) {
  if (code >= 'a' && code <= 'z') return static_cast<unsigned char>(code - 32);
  if (const MessageLetter* l = messageLetterFor(code)) return l->code;
  return code;
}

// Picks the shortest form by range and puts six bits in each following byte: É, U+00C9, becomes
// 0xC3 0x89. The value is not checked, so the caller must pass a real code point.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string utf8FromCodes(std::string_view codes) {
  std::string text;
  for (const char ch : codes) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 0x80) {
      text += ch;
    } else if (const MessageLetter* l = messageLetterFor(code)) {
      // The capital is used even for a small letter's code, so 0x82 comes out as É.
      text += utf8(l->capital);
    } else {
      text += utf8(U'\uFFFD');
    }
  }
  return text;
}

// The caller must make sure that i is below text.size(), as the lead byte is read at once.
std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // Counts the bytes that follow the lead. 0xC0 and 0xC1 could only begin overlong forms, and 0xF5
  // upwards would pass the end of Unicode.
  const int more = lead >= 0xC2 && lead < 0xE0   ? 1
                   : lead >= 0xE0 && lead < 0xF0 ? 2
                   : lead >= 0xF0 && lead < 0xF5 ? 3
                                                 : -1;
  if (more < 0 || i + more > text.size()) return std::nullopt;
  // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three following bytes.
  // For 0xC3 0x89 that is 3, then 3 * 64 + 9 = 0xC9.
  char32_t c = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are not characters.
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  // i moves past the following bytes only once all checks have passed; an earlier failure leaves
  // it just after the lead, where decoding can resume.
  i += more;
  return c;
}

}  // namespace yulora
