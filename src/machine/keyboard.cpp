/*
 * Turns characters and key scripts into the key strings the program reads, and hands them out one
 * at a time. A character is first looked up in the PC's set and, failing that, folded to plain
 * letters. parseKeyScript applies this to a whole UTF-8 script, and Keyboard::poll draws on the
 * resulting queue once the typed keys have run out.
 */
#include "machine/keyboard.h"

#include <optional>
#include <stdexcept>

#include "machine/code_page.h"
#include "machine/letter_folding.h"

namespace yulora {

// The list form makes a two-character string with a real zero in front, so the key does not count
// as empty, which would mean "no key".
Key extendedKey(int scanCode) {
  return Key{'\0', static_cast<char>(scanCode)};
}

Key functionKey(int n) {
  return extendedKey(58 + n);
}  // F1 is scan code 59

std::vector<Key> keysTyping(char32_t c) {
  if (const auto code = codeFor(c)) return {Key(1, static_cast<char>(*code))};
  std::vector<Key> keys;
  // One character can need several keys: ß gives two, "s" and "s". An empty result means that
  // nothing can type it.
  if (const auto plain = foldedLetter(c))
    for (const char p : *plain) keys.emplace_back(1, p);
  return keys;
}

namespace {

// The keys that type the UTF-8 character at i, moving i past it: a control character as its
// own key, any other as keysTyping gives them.
void typeCharacter(std::string_view text, std::size_t& i, std::deque<Key>& keys,
                   std::vector<std::string>* folded) {
  const std::size_t from = i;
  const std::optional<char32_t> c = nextUtf8(text, i);
  if (!c) throw std::invalid_argument("key script is not UTF-8 text");
  // Control characters must be taken here, since codeFor knows only 32 to 126 and the accented
  // letters.
  if (*c < 0x80) {
    keys.emplace_back(1, static_cast<char>(*c));
    return;
  }
  const std::vector<Key> typed = keysTyping(*c);
  const std::string character(text.substr(from, i - from));
  if (typed.empty())
    throw std::invalid_argument("key script: " + character + " is no key of the PC's keyboard");
  // Only a letter missing from the PC's set is noted, so the caller can report each substitution.
  if (!codeFor(*c) && folded) {
    std::string plain;
    for (const Key& k : typed) plain += k;
    folded->push_back(character + " as " + plain);
  }
  keys.insert(keys.end(), typed.begin(), typed.end());
}

}  // namespace

std::deque<Key> parseKeyScript(std::string_view text, std::vector<std::string>* folded) {
  std::deque<Key> keys;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      typeCharacter(text, i, keys, folded);
      // typeCharacter has already moved i past the character; this step back cancels the loop's
      // ++i.
      --i;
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
        // Takes at most two digits and stops before the number would pass 10, so \F12 is F1
        // followed by a typed 2.
        while (j < text.size() && j < i + 3 && text[j] >= '0' && text[j] <= '9') {
          const int next = n * 10 + (text[j] - '0');
          if (next > 10) break;
          n = next;
          ++j;
        }
        if (n < 1) throw std::invalid_argument("key script: \\F needs a number from 1 to 10");
        keys.push_back(functionKey(n));
        // Leaves i on the last digit used, and the loop then steps past it.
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
  // At most one scripted key moves over, and only when the buffer is empty, so typed keys come
  // first.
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
