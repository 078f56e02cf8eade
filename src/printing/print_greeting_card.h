#pragma once

#include "core/show_state.h"

namespace yulora {

// The print driver: printer choice, the print menus and the print job.
void PrintGreetingCard(ShowState& s);

}  // namespace yulora
