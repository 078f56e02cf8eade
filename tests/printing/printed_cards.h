#pragma once

// Printer streams for the render tests: screens to print, and cards as the print job writes
// them one after the other into PRINTER.PRN.

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "printing/printer_output.h"
#include "support/test_machine.h"

namespace yulora::testing {

inline ScreenMemory randomScreen(unsigned seed) {
  ScreenMemory s;
  std::mt19937 rng(seed);
  for (auto& b : s.bytes()) b = static_cast<std::uint8_t>(rng());
  return s;
}

// Each card is {printer choice, print kind}: choice 1 the Okidata 92, 2 a bit-image printer;
// kind 1 the full page, 2 the quarter page.
inline std::string printedCards(const ScreenMemory& screen,
                                const std::vector<std::pair<int, int>>& cards) {
  TestMachine t;
  t.machine->screen() = screen;
  for (const auto& [choice, kind] : cards) {
    t.state->print.PrinterChoice = static_cast<std::int16_t>(choice);
    t.state->print.PrintKind = static_cast<std::int16_t>(kind);
    PrintScreenJob(*t.machine, t.state->print, t.state->DelayCorrection);
  }
  return t.disk.read("PRINTER.PRN");
}

}  // namespace yulora::testing
