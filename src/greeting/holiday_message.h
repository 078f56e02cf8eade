#pragma once

#include "greeting/message.h"
#include "machine/machine.h"

namespace yulora {

// The title menu's "1": the user types the three lines of the holiday message.
void EnterHolidayMessage(Machine& machine, Message& message);

// Reads the message from three fields of underscores at (firstRow, column), (firstRow + 1,
// column) and (firstRow + 2, column), and shows each line centred over its erased field.
void ReadMessageFields(Machine& machine, Message& message, int firstRow, int column);

}  // namespace yulora
