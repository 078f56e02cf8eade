#include "printing/printer_output.h"

#include <string>

#include "core/paced_delay.h"
#include "machine/dos_error.h"

namespace yulora {

namespace {

constexpr int kBands = 80;
constexpr int kOkidataRows = 199;  // the bottom screen row is not printed

// The colour of the pixel at position p (0 = left-most) of a screen byte.
constexpr int pixelOf(int screenByte, int p) {
  return (screenByte >> (6 - 2 * p)) & 3;
}

// Bit-image printers: the right-most pixel of the band takes bits 7 and 6.
// Full page: each bit of the colour inverted; quarter page: low bit first, then high bit.
std::array<std::uint8_t, 256> makeBitImageDots(bool fullPage) {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    int v = 0;
    for (int k = 0; k < 4; ++k) {
      const int c = pixelOf(b, 3 - k);  // pixel x - k
      const int hi = (c >> 1) & 1, lo = c & 1;
      const int pair = fullPage ? (((hi ^ 1) << 1) | (lo ^ 1)) : ((lo << 1) | hi);
      v |= pair << (6 - 2 * k);
    }
    t[b] = static_cast<std::uint8_t>(v);
  }
  return t;
}

// Okidata: the left-most pixel takes bits 7 and 6, the low colour bit always the higher of
// its pair. A byte of 3 would be read as the graphics escape, so it goes out as 2.
std::array<std::uint8_t, 256> makeOkidataDots() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    int v = 0;
    for (int p = 0; p < 4; ++p) {
      const int c = pixelOf(b, p);
      v |= (((c & 1) << 1) | ((c >> 1) & 1)) << (6 - 2 * p);
    }
    t[b] = static_cast<std::uint8_t>(v == 3 ? 2 : v);
  }
  return t;
}

// The screen byte holding the pixels x - 3 to x of row y (x - 3 is always a multiple of 4).
std::uint8_t bandByte(const ScreenMemory& screen, int x, int y) {
  return screen.bytes()[rowOffset(y) + (x - 3) / 4];
}

void giveUp(Machine& m, float delayCorrection) {
  m.beep();
  m.printAt(24, 1, kCheckPrinter);
  for (int i = 0; i < 3; ++i) PacedDelay(m, 30000, delayCorrection);
}

}  // namespace

const std::array<std::uint8_t, 256>& fullPageDots() {
  static const auto t = makeBitImageDots(true);
  return t;
}

const std::array<std::uint8_t, 256>& quarterPageDots() {
  static const auto t = makeBitImageDots(false);
  return t;
}

const std::array<std::uint8_t, 256>& okidataDots() {
  static const auto t = makeOkidataDots();
  return t;
}

bool DumpBitImage(Machine& m, int lineFeeds, int margin, int kind) {
  PrinterPort& printer = m.printer();
  const ScreenMemory& screen = m.screen();
  const auto& dots = kind == 1 ? fullPageDots() : quarterPageDots();
  // The system's printer call reports nothing; once a byte does not go out the printer has
  // failed, and the rest is not pushed at it byte by byte.
  auto send = [&](int byte) { return printer.sendByte(static_cast<unsigned char>(byte)); };
  for (int i = 0; i < lineFeeds; ++i)
    if (!send(0x0A)) return false;
  const int columns = 400 + margin;
  for (int band = 0; band < kBands; ++band) {
    const int x = 319 - 4 * band;
    for (const int b : {0x00, 0x0D, 0x0A, 0x1B, 0x4B, columns & 0xFF, (columns >> 8) & 0xFF})
      if (!send(b)) return false;
    for (int i = 0; i < margin; ++i)
      if (!send(0x00)) return false;
    for (int y = 0; y < kScreenHeight; ++y) {
      const std::uint8_t b = dots[bandByte(screen, x, y)];
      if (!send(b) || !send(b)) return false;
    }
  }
  return true;
}

void DumpOkidata(Machine& m) {
  PrinterPort& printer = m.printer();
  const ScreenMemory& screen = m.screen();
  const auto& dots = okidataDots();
  std::string out;
  for (int i = 0; i < 9; ++i) out += std::string("\x00\x0D", 2);
  printer.write(out);
  for (int band = 0; band < kBands; ++band) {
    const int x = 319 - 4 * band;
    out.assign(1, '\x03');
    out.append(40, '\x00');
    for (int y = 0; y < kOkidataRows; ++y)
      out.append(2, static_cast<char>(dots[bandByte(screen, x, y)]));
    out += "\x03\x0E\x03\x02";
    printer.write(out);
  }
  printer.write("\x0C\x0D");
  printer.close();
}

void PrintScreenJob(Machine& m, const PrintState& print, float delayCorrection) {
  PrinterPort& printer = m.printer();
  m.markScreen("print");
  try {
    printer.printLine("\x07");
    if (print.PrinterChoice == 1) {
      DumpOkidata(m);
    } else {
      // Line width 255: the port never breaks lines, so there is nothing to set.
      printer.printLine(
          "\x1B"
          "1");
      if (!DumpBitImage(m, 9, 40, print.PrintKind))
        throw DosError(kDeviceFault, "printer stopped during the bit image");
    }
    printer.printLine("\x0C");
    printer.endJob();
  } catch (const DosError&) {
    printer.close();
    printer.abandonJob();
    giveUp(m, delayCorrection);
  }
  printer.close();
}

void DrawImageUpsideDown(Machine& m, int byteColumn, int y, std::span<const std::uint8_t> block) {
  if (block.size() < 4) return;
  const int w = (block[0] | (block[1] << 8)) / 8;
  const int h = block[2] | (block[3] << 8);
  auto& bytes = m.screen().bytes();
  long copied = 0;
  for (int i = 0; i < h; ++i) {
    const std::size_t from = 4 + static_cast<std::size_t>(i) * w;
    const int row = y + h - 1 - i;
    if (from + w > block.size()) break;
    if (row < 0 || row >= kScreenHeight) continue;
    for (int c = 0; c < w; ++c) {
      const int col = byteColumn + c;
      if (col < 0 || col >= kScreenBytesPerRow) continue;
      bytes[rowOffset(row) + col] = block[from + c];
      ++copied;
    }
  }
  m.chargeCopies(1, copied);
}

}  // namespace yulora
