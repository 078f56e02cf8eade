#include "core/field_input.h"

#include <string>

#include "machine/code_page.h"

namespace yulora {

namespace {

constexpr int kPollsPerBlink = 50;
constexpr int kUnderscore = 95;
constexpr int kLastFieldColumn = 38;  // a character past it would run into the screen's edge

// Prints at the cursor and puts the cursor back where it was.
void printInPlace(Machine& m, std::string_view text) {
  const int row = m.text().row(), column = m.text().column();
  m.print(text);
  m.locate(row, column);
}

std::string fieldPlace(Machine& m) {
  return "the typed field at row " + std::to_string(m.text().row()) + ", column " +
         std::to_string(m.text().column());
}

}  // namespace

bool inputModeAccepts(std::string_view mode, int k) {
  const bool capital = k >= 'A' && k <= 'Z';
  if (mode == "A") return capital;
  // The accented letters as a field keeps them: capitals, and the small ones without one.
  const MessageLetter* accented = k >= 0x80 && k <= 0xFF ? messageLetterFor(k) : nullptr;
  const bool accentedCapital = accented && accented->code == k;
  if (mode == "A+") return capital || k == ' ' || k == '\'' || k == '-' || accentedCapital;
  if (mode == "9") return k >= '0' && k <= '9';
  if (mode == "X") return (k >= 32 && k <= 126) || accentedCapital;
  return false;
}

void KeyboardFlush(Machine& m) {
  m.flushKeyboard();
}

std::string FieldInput(Machine& m, std::string_view mode, int maxLength) {
  KeyboardFlush(m);

  const int end = m.text().column() + maxLength;
  const std::string where = fieldPlace(m);
  std::string text;
  int blink = kUnderscore;
  bool shown = false;

  for (;;) {
    const int column = m.text().column();
    printInPlace(m, std::string(1, static_cast<char>(column < end ? blink : ' ')));
    blink = 127 - blink;
    if (!shown) {
      m.markScreen("key");
      shown = true;
    }

    Key key;
    for (int i = 0; i < kPollsPerBlink && key.empty(); ++i) key = m.pollKey(where);
    if (key.empty()) continue;

    int k = key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
    if (k == kBackspace) {
      if (text.empty()) continue;
      text.pop_back();
      const int erased = column - 1;
      m.locate(m.text().row(), erased);
      // The last position of the field has only the blank beyond it, never an underscore.
      printInPlace(m, erased < end - 1 ? "__" : "_ ");
      continue;
    }
    if (k == kEnter) return text;
    if (column > kLastFieldColumn || static_cast<int>(text.size()) >= maxLength) {
      m.beep();
      continue;
    }
    k = capitalCode(static_cast<unsigned char>(k));
    if (!inputModeAccepts(mode, k)) continue;
    const char c = static_cast<char>(k);
    m.print(std::string(1, c));
    text += c;
    if (text.size() == 1 && maxLength == 1) return text;
  }
}

int ReadDigit(Machine& m) {
  const std::string digit = FieldInput(m, "9", 1);
  return digit.empty() ? 0 : digit[0] - '0';
}

}  // namespace yulora
