#pragma once

#include <string>
#include <string_view>

namespace yulora {

// A piece of the user's input as a message shows it: in double quotes, every byte that is
// not a printable ASCII character (and the quote and backslash) escaped as \xNN, \" or \\,
// and no more than its first `most` characters, "..." marking the rest. However long or odd the
// input, the message stays one short line.
std::string quotedInput(std::string_view text, std::size_t most = 60);

}  // namespace yulora
