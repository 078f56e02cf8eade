#pragma once

#include "core/show_state.h"

namespace yulora {

// The title menu's "1": the user types the three lines of the holiday message.
void EnterHolidayMessage(ShowState& s);

// Reads the three message lines into MessageLines from fields of ten underscores at
// (firstRow, column), (firstRow + 1, column) and (firstRow + 2, column), and shows each line
// centred over its erased field.
void ReadMessageLines(ShowState& s, int firstRow, int column);

}  // namespace yulora
