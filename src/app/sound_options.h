#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace yulora {

// --volume and --speaker, the same for the show and for `play`.
void addSoundOptions(CLI::App& app, double& volume, std::string& speaker);

}  // namespace yulora
