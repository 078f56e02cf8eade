#pragma once

#include "greeting/message.h"
#include "printing/card_desk.h"

namespace yulora {

// Printed before the greeting disk screens' points.
inline constexpr const char* kBulletPrefix = "\x04  ";

// The title menu's "2": greeting disk, greeting card or back. The greeting disk takes a new
// message.
void GreetingMenu(CardDesk& desk, Message& message);

// The greeting disk screen: the user types the message, it is saved as NAME.DAT, and the
// screen tells how to make the disk.
void CreateGreetingDisk(Machine& machine, Message& message);

}  // namespace yulora
