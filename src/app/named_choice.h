#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace yulora {

// A value chosen by name from a fixed table of names and values.
template <class T, std::size_t N>
using ChoiceNames = std::array<std::pair<std::string_view, T>, N>;

template <class T, std::size_t N>
std::optional<T> choiceNamed(const ChoiceNames<T, N>& names, std::string_view name) {
  for (const auto& [n, value] : names) {
    if (n == name) return value;
  }
  return std::nullopt;
}

// Every value of the table has a name.
template <class T, std::size_t N>
std::string_view choiceName(const ChoiceNames<T, N>& names, T value) {
  for (const auto& [n, v] : names) {
    if (v == value) return n;
  }
  return names.front().first;
}

}  // namespace yulora
