/*
 * Writes each four-byte group as one big-endian number in base 85; five digits suffice because
 * 85^5 exceeds 2^32.
 */
#include "app/page/page_text.h"

#include <cstdint>

namespace yulora {

static_assert(kPageTextDigits.size() == 85);

std::string pageText(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 3) / 4 * 5);
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const std::size_t n = std::min<std::size_t>(4, bytes.size() - at);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | (i < n ? static_cast<std::uint8_t>(bytes[at + i]) : 0u);
    char digits[5];
    for (int i = 4; i >= 0; --i) {
      digits[i] = kPageTextDigits[value % 85];
      value /= 85;
    }
    // The missing bytes counted as zeros, so the dropped digits are not needed: "A" is 0x41000000,
    // digits 20 and 75 first, written "9u".
    text.append(digits, n + 1);
  }
  return text;
}

}  // namespace yulora
