#pragma once

#include "core/show_state.h"

namespace yulora {

// The print driver: printer choice, the print menus and the print job. Every way out of the
// menus prints nothing; the screen is cleared at the end either way.
void PrintGreetingCard(ShowState& s);

// Asks which printer is attached: sets PrinterChoice, or PrintExit.
void SelectPrinter(ShowState& s);

// Full page or quarter page: sets PrintKind and composes the page on the screen, or sets
// PrintExit.
void PrintMenu(ShowState& s);

// When WithMessage is set: reads a line of up to 35 characters and shows it centred on text
// row 24.
void AddMessageLine(ShowState& s);

// Turns every colour c of the screen into 3 - c, through the sprite buffer (its picture is
// lost).
void InvertScreen(ShowState& s);

}  // namespace yulora
