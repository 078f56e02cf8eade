/*
 * Registers no commands and leaves the app and action untouched.
 */
#include "core/commands.h"

namespace yulora {

void addPictureCommands(CLI::App&, CommandAction&) {}

}  // namespace yulora
