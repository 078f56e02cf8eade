/*
 * Builds keys, turns a key script into a queue of them, and hands them out one per poll. The
 * length of a key tells its kind: empty for none, one character for a plain key, two for an
 * extended one. Typed keys wait in the buffer, ahead of the script.
 */
#include "machine/keyboard.h"

#include <stdexcept>

namespace yulora {

Key extendedKey(int scanCode) {
  return Key{'\0', static_cast<char>(scanCode)};
}

Key functionKey(int n) {
  return extendedKey(58 + n);
}  // F1 is scan code 59

std::deque<Key> parseKeyScript(std::string_view text) {
  std::deque<Key> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      keys.emplace_back(1, text[i]);
      continue;
    }
    if (++i >= text.size()) throw std::invalid_argument("key script ends with a lone backslash");
    switch (text[i]) {
      case 'r':
        keys.emplace_back(1, kEnter);
        break;
      case 'b':
        keys.emplace_back(1, kBackspace);
        break;
      case 'e':
        keys.emplace_back(1, kEscape);
        break;
      case '\\':
        keys.emplace_back(1, '\\');
        break;
      case 'F': {
        int n = 0;
        std::size_t j = i + 1;
        // At most two digits are taken, and one that would pass 10 stays behind as a key of its
        // own: \F10 is F10, but \F12 is F1 followed by "2".
        while (j < text.size() && j < i + 3 && text[j] >= '0' && text[j] <= '9') {
          const int next = n * 10 + (text[j] - '0');
          if (next > 10) break;
          n = next;
          ++j;
        }
        if (n < 1) throw std::invalid_argument("key script: \\F needs a number from 1 to 10");
        keys.push_back(functionKey(n));
        // The loop's own ++i then steps past the last digit taken.
        i = j - 1;
        break;
      }
      default:
        throw std::invalid_argument(std::string("key script: unknown escape \\") + text[i]);
    }
  }
  return keys;
}

Key Keyboard::poll() {
  // One scripted key moves over per poll, and only into an empty buffer.
  if (buffer_.empty() && !script_.empty()) {
    buffer_.push_back(std::move(script_.front()));
    script_.pop_front();
  }
  if (buffer_.empty()) return {};
  Key k = std::move(buffer_.front());
  buffer_.pop_front();
  return k;
}

}  // namespace yulora
