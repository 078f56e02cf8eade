#include "core/commands.h"

namespace yulora {

void addSongCommands(CLI::App&, CommandAction&) {}

}  // namespace yulora
