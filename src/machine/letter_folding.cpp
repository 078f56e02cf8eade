#include "machine/letter_folding.h"

#include <string_view>

namespace yulora {

namespace {

// The base letter of each code point from U+00C0 to U+017F, '.' for those that are not a
// single letter (the signs × and ÷, and the ligatures below).
constexpr std::string_view kLatin1 =
    "AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY.."
    "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y";
constexpr std::string_view kExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo..RrRr"
    "RrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(kLatin1.size() == 0x100 - 0xC0 && kExtendedA.size() == 0x180 - 0x100);

struct Ligature {
  char32_t letter;
  const char* as;
};
constexpr Ligature kLigatures[] = {
    {U'Æ', "AE"}, {U'æ', "ae"}, {U'Þ', "TH"}, {U'þ', "th"}, {U'ß', "ss"},
    {U'Ĳ', "IJ"}, {U'ĳ', "ij"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'ẞ', "SS"},
};

}  // namespace

std::optional<std::string> foldedLetter(char32_t c) {
  for (const Ligature& l : kLigatures)
    if (l.letter == c) return l.as;
  char base = '.';
  if (c >= 0xC0 && c < 0x100) base = kLatin1[c - 0xC0];
  if (c >= 0x100 && c < 0x180) base = kExtendedA[c - 0x100];
  if (base == '.') return std::nullopt;
  return std::string(1, base);
}

}  // namespace yulora
