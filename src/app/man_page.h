#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace yulora {

struct ExitCode {
  int code;
  std::string meaning;
};

// The rows of the README's table of exit codes, the same for the show and every command.
std::vector<ExitCode> exitCodesOfReadme(const std::string& readme);

// The manual page: the page's own text with [[OPTIONS]] and [[COMMANDS]] replaced by every option
// of the show and every subcommand with its arguments and options, and [[EXIT STATUS]] by the
// exit codes, in roff.
std::string manPage(const CLI::App& app, const std::string& page,
                    const std::vector<ExitCode>& exitCodes);

}  // namespace yulora
