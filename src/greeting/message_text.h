#pragma once

#include <array>
#include <string>
#include <string_view>

namespace yulora {

// The three lines of a message written as one text, "LINE 1/LINE 2/LINE 3", each line kept as
// the typing screen keeps it: small letters become capitals; letters, blank, apostrophe and
// dash, at most ten. Fewer than three lines leave the rest empty. Throws ProgramExit (kExitError)
// with a message saying what the typing screen would not take.
std::array<std::string, 3> MessageLinesFromText(std::string_view text);

}  // namespace yulora
