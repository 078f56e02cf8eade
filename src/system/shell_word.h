#pragma once

#include <string>
#include <string_view>

namespace yulora {

// A word of a command the program tells the user to run, as a POSIX shell reads it back:
// as it is when it holds only letters, digits and _@%+:,./- (the common path or option),
// else in single quotes, each quote in it written '\''. Any bytes at all come back whole.
std::string shellWord(std::string_view text);

}  // namespace yulora
