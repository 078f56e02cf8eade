#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace yulora {

// A subcommand sets the action the program then runs; it returns the exit code.
using CommandAction = std::function<int()>;

// Each subsystem adds its own subcommands to the program's command line.
void addPictureCommands(CLI::App& app, CommandAction& action);   // pack, unpack, info
void addSongCommands(CLI::App& app, CommandAction& action);      // play
void addGreetingCommands(CLI::App& app, CommandAction& action);  // create-disk, web-program
void addPrintingCommands(CLI::App& app, CommandAction& action);  // render-print

}  // namespace yulora
