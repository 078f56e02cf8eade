#pragma once

#include <array>
#include <string>

#include "machine/machine.h"

namespace yulora {

// The three lines of the holiday message, at indices 1 to 3.
using HolidayLines = std::array<std::string, 4>;

// The title menu's "1": the user types the three lines of the holiday message.
void EnterHolidayMessage(Machine& machine, HolidayLines& lines);

// Reads the three message lines from fields of ten underscores at (firstRow, column),
// (firstRow + 1, column) and (firstRow + 2, column), and shows each line centred over its
// erased field.
void ReadMessageLines(Machine& machine, HolidayLines& lines, int firstRow, int column);

}  // namespace yulora
