#pragma once

#include <cstdint>
#include <string>

namespace yulora {

// The answer being typed: what the field takes and what it holds.
struct FieldState {
  std::string InputMode = "9";
  std::int16_t FieldMaxLength = 1;
  std::string FieldText;
};

}  // namespace yulora
