#pragma once

#include <string>
#include <string_view>

#include "machine/machine.h"

namespace yulora {

// Reads one field at the cursor and returns what was typed, taking the characters the mode
// allows ("A" capitals A to Z, "A+" capitals with the accented ones, space, apostrophe and
// dash, "9" digits, "X" any printable ASCII and the accented capitals), at most maxLength of
// them, small letters as capitals where the character set has them. Keys typed before the
// call are lost.
std::string FieldInput(Machine& machine, std::string_view mode, int maxLength);

// A one-digit answer at the cursor, as the menus ask for one; an empty answer counts as 0.
int ReadDigit(Machine& machine);

// Discards the keys typed ahead; the screens call it before waiting for a single key.
void KeyboardFlush(Machine& machine);

// Whether a field in the given mode takes the character with code k (after capitals).
bool inputModeAccepts(std::string_view mode, int k);

}  // namespace yulora
