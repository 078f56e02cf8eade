#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "image/png_writer.h"

namespace yulora {

// The two printer families the print job writes for.
enum class PrinterFamily { Okidata, Other };

// Which family the first page of a printer stream was written for: its first graphics command
// before the form feed that ends the page decides (ESC K or ESC "1" for the bit-image
// printers, the graphics escape 03 for the Okidata). A page with neither is read as a
// bit-image printer's.
PrinterFamily recognisePrinterFamily(std::string_view stream);

// Paper as a dot-matrix printer leaves it: continuous forms of 8.5 x 11 inches, dots 1/60
// inch apart along the line and 1/72 inch down the page, eight needles a band.
inline constexpr int kDotsPerInchAcross = 60;
inline constexpr int kDotsPerInchDown = 72;
inline constexpr int kPageDotsAcross = 510;  // 8.5 inches
inline constexpr int kPageDotsDown = 792;    // 11 inches
// More pages than this are refused rather than drawn: each page is held whole while drawing.
inline constexpr int kMaxRenderedPages = 1000;

struct PrintedPage {
  PrinterFamily family = PrinterFamily::Other;  // the printer that put the ink on it
  // kPageDotsAcross x kPageDotsDown, row after row, true where a dot was struck.
  std::vector<bool> dots = std::vector<bool>(kPageDotsAcross * kPageDotsDown, false);

  bool dot(int x, int y) const { return dots[static_cast<std::size_t>(y) * kPageDotsAcross + x]; }
  bool blank() const;
};

struct PrintedPaper {
  std::vector<PrintedPage> pages;  // one page after the other
  bool tooManyPages = false;       // ink went on past kMaxRenderedPages pages; not all are here

  bool dot(int page, int x, int y) const { return pages[page].dot(x, y); }
};

// Runs the stream through a model of the printer, page by page: a form feed ends a page, and
// each page is read as the family its own bytes were written for (recognisePrinterFamily), or
// as `family` when one is given. Text characters move the carriage without printing; commands
// the model does not know are skipped; a stream cut short prints what it holds. Pages are kept
// up to the last one with ink on it (at least one).
//
//   bit-image printers: CR, LF, FF; ESC "0", "1", "2" set 9, 7, 12/72-inch line spacing,
//     ESC "A" n sets n/72; ESC "K" n1 n2 prints n1 + 256 n2 columns, bit 7 the top needle.
//   Okidata 92: CR, LF (12/72), FF; 03 enters graphics, where every byte is a column with
//     bit 0 the top needle, 03 0E is a graphics line feed (8/72) with CR, 03 14 one without,
//     03 03 prints a column 03 and 03 02 leaves graphics.
PrintedPaper renderPrintStream(std::string_view stream,
                               std::optional<PrinterFamily> family = std::nullopt);

// A page as a picture at 360 dots an inch: each needle dot is 6 x 5 picture pixels, colour 1
// (ink) on colour 0 (paper).
inline constexpr int kPictureDotsPerInch = 360;
IndexedImage pageImage(const PrintedPage& page);
// All the pages so, one under the other.
IndexedImage paperImage(const PrintedPaper& paper);

// The colours of paperImage: white paper, black ink.
inline constexpr Palette kPaperPalette{
    {{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}}};

}  // namespace yulora
