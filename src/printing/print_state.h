#pragma once

#include <cstdint>

namespace yulora {

// The printer family, full or quarter page, and the exit flag of the print menus.
struct PrintState {
  std::int16_t PrinterChoice = 0;
  std::int16_t PrintKind = 0;
  std::int16_t PrintExit = 0;
  std::int16_t WithMessage = 0;  // a typed line goes under the full-page graphic
};

}  // namespace yulora
