#include "printing/print_greeting_card.h"

namespace yulora {

// Prints nothing yet: the greeting menu's second choice comes straight back.
void PrintGreetingCard(ShowState&) {}

}  // namespace yulora
