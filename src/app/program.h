#pragma once

#include <CLI/CLI.hpp>

#include "app/commands.h"
#include "app/options.h"

namespace yulora {

// Every option and subcommand of the program; the manual page is written from the same.
void defineCommandLine(CLI::App& app, ShowOptions& o, CommandAction& action);

// The command line: the show with its options, or one of the subcommands.
int runProgram(int argc, char** argv);

}  // namespace yulora
