#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/machine.h"
#include "printing/print_state.h"

namespace yulora {

// Shown on text row 24 when the printer does not take the printout.
inline constexpr std::string_view kCheckPrinter = "     CHECK PRINTER     ";

// Sends one printout of the screen as it stands, for PrinterChoice (1: Okidata 92, anything
// else: a bit-image printer) and PrintKind. A printer error gives up at once: beep, the
// CHECK PRINTER message and three long waits (paced with the delay correction); the rest of
// the printout is not sent.
void PrintScreenJob(Machine& machine, const PrintState& print, float delayCorrection);

// The bit-image dump: the line feeds, then one ESC K line per band of four pixel columns,
// right-most band first. It reports nothing to the printer's user; the result is false when
// the printer stopped taking bytes, in which case the rest of the dump was not sent.
bool DumpBitImage(Machine& machine, int lineFeeds, int margin, int kind);

// The Okidata 92 dump, in that printer's own graphics codes. Printer errors raise DosError.
void DumpOkidata(Machine& machine);

// The column byte of four pixels for each printer family, indexed by the screen byte that
// holds them (left-most pixel in the two highest bits).
const std::array<std::uint8_t, 256>& fullPageDots();
const std::array<std::uint8_t, 256>& quarterPageDots();
const std::array<std::uint8_t, 256>& okidataDots();

// Copies a captured block (width in bits, height, rows) onto the screen with its rows in
// reverse order, top-left at the byte column and row given. Bytes replace the screen's
// outright; anything that would fall outside the screen is left out.
void DrawImageUpsideDown(Machine& machine, int byteColumn, int y,
                         std::span<const std::uint8_t> block);

}  // namespace yulora
