/*
 * Turns typed text into a message's lines and back, under one set of rules for text split at
 * slashes and for lines given apart. Both ways in go through lineKeptAsTyped, which returns the
 * line in capitals or leaves by ProgramExit, so a caller gets a whole checked message or none.
 */
#include "greeting/message.h"

#include "core/field_input.h"
#include "system/program_exit.h"
#include "system/quoted_text.h"

namespace yulora {

namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw ProgramExit{kExitError, "the message " + why};
}

// The whole character that starts at i, however many bytes it takes, as a message quotes it.
std::string characterAt(std::string_view s, std::size_t i) {
  // The first byte tells the length: 0xC3 gives 2. If the text ends too soon, substr returns just
  // the bytes there are.
  const auto lead = static_cast<unsigned char>(s[i]);
  const std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return quotedInput(s.substr(i, n));
}

std::string lineKeptAsTyped(std::string_view typed, int number) {
  std::string line;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    int k = static_cast<unsigned char>(typed[i]);
    if (k >= 'a' && k <= 'z') k -= 32;
    if (!inputModeAccepts("A+", k))
      refuse("cannot hold " + characterAt(typed, i) + " (line " + std::to_string(number) +
             "): a line takes only the letters A to Z, blanks, apostrophes and dashes");
    line += static_cast<char>(k);
  }
  // Checked after the characters, which are one byte each by now, so the size in bytes is the
  // count of characters.
  if (static_cast<int>(line.size()) > Message::kLineLength)
    refuse("line " + std::to_string(number) + " " + quotedInput(line) + " has " +
           std::to_string(line.size()) + " characters; a line holds at most " +
           std::to_string(Message::kLineLength));
  return line;
}

}  // namespace

Message Message::parse(std::string_view text) {
  Message message;
  std::size_t from = 0;
  // The third pass either refuses or breaks, so k stays below kLines. "A//B" gives "A", an empty
  // line and "B".
  for (int k = 0;; ++k) {
    const std::size_t slash = text.find('/', from);
    if (k == kLines - 1 && slash != std::string_view::npos)
      refuse("has more than three lines; split it into at most three with \"/\"");
    message[k] = lineKeptAsTyped(text.substr(from, slash - from), k + 1);
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  return message;
}

Message Message::checked() const {
  Message message;
  for (int k = 0; k < kLines; ++k) message[k] = lineKeptAsTyped(lines_[k], k + 1);
  return message;
}

std::string Message::text() const {
  std::string text = lines_[0];
  for (int k = 1; k < kLines; ++k) text += "/" + lines_[k];
  return text;
}

}  // namespace yulora
