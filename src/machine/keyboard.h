#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// A key as the program reads it: one character, or two (code 0, then the scan code) for
// function and cursor keys.
using Key = std::string;

inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;
inline constexpr char kEscape = 27;
Key functionKey(int n);  // F1 .. F10
Key extendedKey(int scanCode);

// The keys that type a character given outside (a window's or a page's text input): printable
// ASCII as itself, a letter of the PC's character set as its code, a Latin letter the set lacks
// as its plain letters; none for any other character.
std::vector<Key> keysTyping(char32_t c);

// Parses a key script in UTF-8: \r Enter, \b Backspace, \e Escape, \\ a backslash, \F1 ..
// \F10 the function keys; every other character is its key in the PC's character set, and a
// letter the set lacks the keys of its plain letters ("Ł as L" in folded). Throws
// std::invalid_argument on a bad escape or a character with no key.
std::deque<Key> parseKeyScript(std::string_view text, std::vector<std::string>* folded = nullptr);

// The keyboard buffer and the scripted keys behind it. A scripted key is handed over only
// when the program reads a key and none is waiting, so flushing never eats the script.
class Keyboard {
 public:
  void setScript(std::deque<Key> script) { script_ = std::move(script); }
  void type(Key key) { buffer_.push_back(std::move(key)); }

  // The waiting key, or the next scripted one, or the empty string.
  Key poll();
  void flush() { buffer_.clear(); }
  bool waiting() const { return !buffer_.empty(); }
  bool scriptEmpty() const { return script_.empty(); }

 private:
  std::deque<Key> buffer_;
  std::deque<Key> script_;
};

}  // namespace yulora
