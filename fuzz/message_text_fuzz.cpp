// --message as anyone may type it: three lines the message screen would take, which read back
// as the same message, or a refusal that quotes no more than a short, printable piece of the
// text.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/field_input.h"
#include "greeting/greeting_errors.h"
#include "greeting/message.h"

using namespace yulora;

namespace {

bool lineTyped(const std::string& line) {
  if (line.size() > 10) return false;
  for (char c : line)
    if (!inputModeAccepts("A+", static_cast<unsigned char>(c))) return false;
  return true;
}

// No control bytes: the message is one line, whatever the input held.
bool oneShortLine(const std::string& message) {
  if (message.size() > 400) return false;
  for (char c : message)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const Message message = Message::parse(text);
    for (const std::string& line : message)
      if (!lineTyped(line)) __builtin_trap();
    if (Message::parse(message.text()) != message) __builtin_trap();
  } catch (const MessageError& e) {
    if (!oneShortLine(e.what())) __builtin_trap();
  }
  return 0;
}
