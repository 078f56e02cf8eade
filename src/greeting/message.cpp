/*
 * Turns UTF-8 text into message lines in the PC's character codes, and back. parse splits one text
 * at its slashes and checked takes lines already apart; both send each line through
 * lineKeptAsTyped, which converts it or throws. Substituted letters gather in the caller's
 * optional list, which foldedNote words.
 */
#include "greeting/message.h"

#include <algorithm>

#include "core/field_input.h"
#include "machine/code_page.h"
#include "machine/letter_folding.h"
#include "system/quoted_text.h"

namespace yulora {

namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw MessageError("the message " + why);
}

// Converts letter by letter and checks the length last, in codes: an accented letter of two UTF-8
// bytes counts once, one folded to two plain letters twice.
std::string lineKeptAsTyped(std::string_view typed, int number, std::vector<FoldedLetter>* folded) {
  const std::string where = " (line " + std::to_string(number) + ")";
  std::string line;
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t from = i;
    const std::optional<char32_t> c = nextUtf8(typed, i);
    const std::string as = quotedInput(typed.substr(from, i - from));
    if (!c) refuse("cannot hold " + as + where + ": it is not UTF-8 text");
    // Its codes in the PC's character set, or those of the plain letters standing in for it.
    std::string codes;
    if (const auto code = codeFor(*c)) {
      codes = std::string(1, static_cast<char>(*code));
    } else if (const auto plain = foldedLetter(*c)) {
      codes = *plain;
      // Noted before the line is accepted, so a later refusal leaves the entry in the caller's
      // list.
      if (folded) folded->push_back({std::string(typed.substr(from, i - from)), *plain, number});
    }
    std::string kept;
    for (const char ch : codes)
      kept += static_cast<char>(capitalCode(static_cast<unsigned char>(ch)));
    // all_of is true for an empty string, hence the separate test.
    const bool taken = !kept.empty() && std::all_of(kept.begin(), kept.end(), [](char k) {
      return inputModeAccepts("A+", static_cast<unsigned char>(k));
    });
    if (!taken)
      refuse("cannot hold " + as + where +
             ": a line takes only letters (A to Z and the accented letters of the PC's "
             "character set), blanks, apostrophes and dashes");
    line += kept;
  }
  if (static_cast<int>(line.size()) > Message::kLineLength)
    refuse("line " + std::to_string(number) + " " + quotedInput(utf8FromCodes(line)) + " has " +
           std::to_string(line.size()) + " characters; a line holds at most " +
           std::to_string(Message::kLineLength));
  return line;
}

}  // namespace

Message Message::parse(std::string_view text, std::vector<FoldedLetter>* folded) {
  Message message;
  std::size_t from = 0;
  for (int k = 0;; ++k) {
    const std::size_t slash = text.find('/', from);
    if (k == kLines - 1 && slash != std::string_view::npos)
      refuse("has more than three lines; split it into at most three with \"/\"");
    message[k] = lineKeptAsTyped(text.substr(from, slash - from), k + 1, folded);
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  return message;
}

Message Message::checked(std::vector<FoldedLetter>* folded) const {
  Message message;
  for (int k = 0; k < kLines; ++k) message[k] = lineKeptAsTyped(lines_[k], k + 1, folded);
  return message;
}

std::string foldedNote(const std::vector<FoldedLetter>& folded) {
  if (folded.empty()) return {};
  std::string note = "the message takes ";
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const FoldedLetter& f = folded[i];
    // letter is UTF-8 as given, but as holds character-set codes and needs translating.
    note += (i ? ", " : "") + f.letter + " as " + utf8FromCodes(f.as) + " (line " +
            std::to_string(f.line) + ")";
  }
  return note + ": the PC's character set has no such letter";
}

std::string Message::lineText(int k) const {
  return utf8FromCodes(lines_[k]);
}

std::string Message::text() const {
  std::string text = lineText(0);
  // Empty lines keep their slash: "A" alone becomes "A//", which parse splits into the same three
  // lines.
  for (int k = 1; k < kLines; ++k) text += "/" + lineText(k);
  return text;
}

}  // namespace yulora
