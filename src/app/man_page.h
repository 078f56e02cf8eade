#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace yulora {

// The manual page: the page's own text with [[OPTIONS]] and [[COMMANDS]] replaced by every option
// of the show and every subcommand with its arguments and options, in roff.
std::string manPage(const CLI::App& app, const std::string& page);

}  // namespace yulora
