/*
 * Quotes input for messages: printable text stays readable, and other bytes become hex escapes.
 */
#include "system/quoted_text.h"

#include <cstdio>

namespace yulora {

namespace {

// The length of the well-formed UTF-8 character of a printable letter (U+00A0 on) at i, or 0.
std::size_t letterLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  char32_t c = 0;
  // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead < 0xE0) {
    n = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    n = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    n = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest value that needs n bytes, indexed by n: E0 80 80 decodes to 0, below 0x800, and
  // is refused. C2 80 is well formed but gives U+0080, a control character below 0xA0, so it is
  // refused too.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool fine = c >= least[n] && c >= 0xA0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  return fine ? n : 0;
}

}  // namespace

std::string quotedInput(std::string_view text, std::size_t most) {
  std::string out = "\"";
  std::size_t i = 0;
  for (std::size_t shown = 0; i < text.size() && shown < most; ++shown) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (const std::size_t n = letterLength(text, i); n > 0) {
      out += text.substr(i, n);
      i += n;
      // Skips the single-byte step below, yet the loop still counts the whole letter as one
      // towards the limit.
      continue;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    }
    ++i;
  }
  out += '"';
  // Text remains only when the limit stopped the loop; the number is the full length in bytes.
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace yulora
