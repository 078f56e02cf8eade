#pragma once

#include <string>

#include "printing/card_desk.h"

namespace yulora {

// The print driver: printer choice, the print menus and the print job. Every way out of the
// menus prints nothing; the screen is cleared at the end either way.
void PrintGreetingCard(CardDesk& desk);

// Asks which printer is attached: sets PrinterChoice, or PrintExit.
void SelectPrinter(CardDesk& desk);

// Full page or quarter page: sets PrintKind and composes the page on the screen, or sets
// PrintExit.
void PrintMenu(CardDesk& desk);

// When WithMessage is set: reads a line of up to 35 characters, shows it centred on text
// row 24 and returns it.
std::string AddMessageLine(Machine& machine, const PrintState& print);

// Turns every colour c of the screen into 3 - c, through the sprite buffer (its picture is
// lost).
void InvertScreen(Machine& machine, PictureState& picture);

// Blanks the menu panel, (12,11)-(306,186), before every menu screen.
void ClearPanel(Machine& machine);

}  // namespace yulora
