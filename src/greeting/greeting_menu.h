#pragma once

#include "core/show_state.h"

namespace yulora {

// The title menu's "2": greeting disk, greeting card or back.
void GreetingMenu(ShowState& s);

// The greeting disk screen: the user types the message, it is saved as NAME.DAT, and the
// screen tells how to make the disk.
void CreateGreetingDisk(ShowState& s);

// Blanks the menu panel, (12,11)-(306,186), before every menu screen.
void ClearPanel(ShowState& s);

}  // namespace yulora
