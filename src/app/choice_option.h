#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "app/named_choice.h"

namespace yulora {

// An option that takes one of the table's names and gives its value, parsed once, here; any
// other name is a command-line error that lists the names.
template <class T, std::size_t N>
CLI::Option* addChoiceOption(CLI::App& app, const std::string& name, T& value,
                             const ChoiceNames<T, N>& names, const std::string& help) {
  std::vector<std::string> known;
  for (const auto& [n, v] : names) known.emplace_back(n);
  return app
      .add_option_function<std::string>(
          name, [&value, &names](const std::string& given) { value = *choiceNamed(names, given); },
          help)
      ->check(CLI::IsMember(known));
}

}  // namespace yulora
