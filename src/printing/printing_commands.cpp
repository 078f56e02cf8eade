/*
 * Registers no commands: the function ignores both arguments and does nothing.
 */
#include "core/commands.h"

namespace yulora {

void addPrintingCommands(CLI::App&, CommandAction&) {}

}  // namespace yulora
