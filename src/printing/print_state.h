#pragma once

namespace yulora {

// The printer family, full or quarter page, and the exit flag of the print menus.
struct PrintState {
  int PrinterChoice = 0;
  int PrintKind = 0;
  bool PrintExit = false;
  bool WithMessage = false;  // a typed line goes under the full-page graphic
};

}  // namespace yulora
