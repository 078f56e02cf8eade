#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "image/png_writer.h"

namespace yulora {

// The two printer families the print job writes for.
enum class PrinterFamily { Okidata, Other };

// Which family a printer stream was written for: the first graphics command decides (ESC K
// or ESC "1" for the bit-image printers, the graphics escape 03 for the Okidata). A stream
// with neither is read as a bit-image printer's.
PrinterFamily recognisePrinterFamily(std::string_view stream);

// Paper as a dot-matrix printer leaves it: continuous forms of 8.5 x 11 inches, dots 1/60
// inch apart along the line and 1/72 inch down the page, eight needles a band.
inline constexpr int kDotsPerInchAcross = 60;
inline constexpr int kDotsPerInchDown = 72;
inline constexpr int kPageDotsAcross = 510;  // 8.5 inches
inline constexpr int kPageDotsDown = 792;    // 11 inches
inline constexpr int kMaxRenderedPages = 8;

struct PrintedPaper {
  // One page after the other, each kPageDotsAcross x kPageDotsDown, 1 where a dot was struck.
  std::vector<std::vector<std::uint8_t>> pages;
  bool morePages = false;  // the stream went on past kMaxRenderedPages pages

  bool dot(int page, int x, int y) const {
    return pages[page][static_cast<std::size_t>(y) * kPageDotsAcross + x] != 0;
  }
};

// Runs the stream through a model of the printer. Text characters move the carriage without
// printing; commands the model does not know are skipped; a stream cut short prints what it
// holds. Pages are kept up to the last one with ink on it (at least one).
//
//   bit-image printers: CR, LF, FF; ESC "0", "1", "2" set 9, 7, 12/72-inch line spacing,
//     ESC "A" n sets n/72; ESC "K" n1 n2 prints n1 + 256 n2 columns, bit 7 the top needle.
//   Okidata 92: CR, LF (12/72), FF; 03 enters graphics, where every byte is a column with
//     bit 0 the top needle, 03 0E is a graphics line feed (8/72) with CR, 03 14 one without,
//     03 03 prints a column 03 and 03 02 leaves graphics.
PrintedPaper renderPrintStream(std::string_view stream, PrinterFamily family);

// The pages as a picture at 360 dots an inch, one page under the other: each needle dot is
// 6 x 5 picture pixels, colour 1 (ink) on colour 0 (paper).
inline constexpr int kPictureDotsPerInch = 360;
IndexedImage paperImage(const PrintedPaper& paper);

// The colours of paperImage: white paper, black ink.
inline constexpr Palette kPaperPalette{
    {{0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}, {0x00, 0x00, 0x00}}};

}  // namespace yulora
