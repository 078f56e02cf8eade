/*
 * Adds no greeting commands: the function's body is empty.
 */
#include "core/commands.h"

namespace yulora {

void addGreetingCommands(CLI::App&, CommandAction&) {}

}  // namespace yulora
