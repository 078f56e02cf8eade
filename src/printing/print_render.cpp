/*
 * Replays a byte stream meant for a dot-matrix printer and turns the result into a picture.
 * renderPrintStream picks one of two interpreters by family; each walks the bytes once and turns
 * commands into head moves and needle columns on a fresh Printer. That object keeps the head
 * position and one byte per dot of each page, and its finish() hands the pages over as
 * PrintedPaper. paperImage then enlarges each struck dot to a block of pixels.
 */
#include "printing/print_render.h"

#include <algorithm>

namespace yulora {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kEtx = 0x03;

// The print head and the paper under it.
class Printer {
 public:
  void carriageReturn() { x_ = 0; }
  // The head column stays as it is. y_ ends within 0 to 791: from 786, a feed of 12 gives 798,
  // which becomes dot row 6 of the next page.
  void feed(int dots) {
    y_ += dots;
    while (y_ >= kPageDotsDown) {
      y_ -= kPageDotsDown;
      ++page_;
    }
  }
  void formFeed() {
    x_ = 0;
    y_ = 0;
    ++page_;
  }
  // x_ stops at 510, one past the last column, where column() strikes nothing, so the rest of an
  // overlong line is dropped instead of wrapping.
  void advance(int dots) { x_ = std::min(x_ + dots, kPageDotsAcross); }

  // One column of eight needles; needle 0 is the top one.
  template <typename NeedleOfBit>
  void column(std::uint8_t byte, NeedleOfBit needleOf) {
    if (x_ < kPageDotsAcross) {
      for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit)) strike(x_, y_ + needleOf(bit));
    }
    advance(1);
  }

  // Moves the pages out, so call it once, after the whole stream. pages_ grows only when a dot is
  // struck; without ink it is empty and one blank page is made here.
  PrintedPaper finish() {
    PrintedPaper paper;
    const int keep = std::max(1, lastInked_ + 1);
    paper.morePages = morePages_;
    for (int p = 0; p < keep; ++p)
      paper.pages.push_back(p < static_cast<int>(pages_.size())
                                ? std::move(pages_[p])
                                : std::vector<std::uint8_t>(kPageDotsAcross * kPageDotsDown, 0));
    return paper;
  }

  bool full() const { return page_ >= kMaxRenderedPages; }
  void moreFollows() { morePages_ = true; }

 private:
  // y is at most 791 + 7 = 798, so a single subtraction is enough.
  void strike(int x, int y) {
    int page = page_;
    if (y >= kPageDotsDown) {  // the lower needles already reach the next form
      y -= kPageDotsDown;
      ++page;
    }
    if (page >= kMaxRenderedPages) {
      morePages_ = true;
      return;
    }
    // Pages passed over without ink are filled in blank here, so that a page's number stays its
    // index.
    if (page >= static_cast<int>(pages_.size()))
      pages_.resize(page + 1, std::vector<std::uint8_t>(kPageDotsAcross * kPageDotsDown, 0));
    pages_[page][static_cast<std::size_t>(y) * kPageDotsAcross + x] = 1;
    lastInked_ = std::max(lastInked_, page);
  }

  int x_ = 0, y_ = 0, page_ = 0;
  int lastInked_ = -1;
  bool morePages_ = false;
  std::vector<std::vector<std::uint8_t>> pages_;
};

constexpr int kCharacterDots = 6;  // ten characters an inch

bool printable(unsigned char c) {
  return c >= 0x20 && c != 0x7F;
}

void runBitImagePrinter(std::string_view in, Printer& p) {
  int spacing = 12;
  std::size_t i = 0;
  auto next = [&]() -> int { return i < in.size() ? static_cast<unsigned char>(in[i++]) : -1; };
  while (i < in.size() && !p.full()) {
    const unsigned char c = static_cast<unsigned char>(in[i++]);
    switch (c) {
      case '\r':
        p.carriageReturn();
        break;
      case '\n':
        p.feed(spacing);
        break;
      case '\f':
        p.formFeed();
        break;
      case kEsc: {
        const int cmd = next();
        if (cmd == '0') spacing = 9;
        if (cmd == '1') spacing = 7;
        if (cmd == '2') spacing = 12;
        if (cmd == 'A') {
          const int n = next();
          if (n >= 0) spacing = n & 0x7F;
        }
        if (cmd == 'K') {
          const int lo = next(), hi = next();
          // Once the input has run out next() keeps returning -1, so this covers a missing low
          // byte too. Counts B8 01 give 184 + 256 = 440 columns.
          if (hi < 0) break;
          const std::size_t n = static_cast<std::size_t>(lo + 256 * hi);
          // The column bytes are taken here, outside the switch, so a 0A among them is dots and
          // not a line feed.
          for (std::size_t k = 0; k < n && i < in.size(); ++k)
            p.column(static_cast<std::uint8_t>(in[i++]), [](int bit) { return 7 - bit; });
        }
        break;
      }
      default:
        if (printable(c)) p.advance(kCharacterDots);
        break;
    }
  }
  // Bytes are left over only when the page limit ended the loop.
  if (i < in.size()) p.moreFollows();
}

void runOkidata(std::string_view in, Printer& p) {
  constexpr int kTextSpacing = 12, kGraphicsSpacing = 8;
  bool graphics = false;
  std::size_t i = 0;
  while (i < in.size() && !p.full()) {
    const unsigned char c = static_cast<unsigned char>(in[i++]);
    if (graphics) {
      if (c != kEtx) {
        p.column(c, [](int bit) { return bit; });
        continue;
      }
      if (i >= in.size()) break;
      const unsigned char cmd = static_cast<unsigned char>(in[i++]);
      if (cmd == 0x02) graphics = false;
      if (cmd == 0x03) p.column(0x03, [](int bit) { return bit; });
      // Eight dots is the height of one needle column, so successive graphics bands join without a
      // gap.
      if (cmd == 0x0E || cmd == 0x14) {
        p.feed(kGraphicsSpacing);
        if (cmd == 0x0E) p.carriageReturn();
      }
      // These two feed a text line of 12 dots without leaving graphics; only 0A also returns the
      // carriage.
      if (cmd == 0x0A || cmd == 0x12) {
        p.feed(kTextSpacing);
        if (cmd == 0x0A) p.carriageReturn();
      }
      continue;
    }
    switch (c) {
      case kEtx:
        graphics = true;
        break;
      case '\r':
        p.carriageReturn();
        break;
      case '\n':
        p.feed(kTextSpacing);
        break;
      case '\f':
        p.formFeed();
        break;
      default:
        if (printable(c)) p.advance(kCharacterDots);
        break;
    }
  }
  if (i < in.size()) p.moreFollows();
}

}  // namespace

PrinterFamily recognisePrinterFamily(std::string_view stream) {
  // The scan ends at the first match, so a 03 among the image data after ESC K cannot change the
  // answer.
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] == kEtx) return PrinterFamily::Okidata;
    if (stream[i] == kEsc && i + 1 < stream.size() &&
        (stream[i + 1] == 'K' || stream[i + 1] == '1'))
      return PrinterFamily::Other;
  }
  return PrinterFamily::Other;
}

PrintedPaper renderPrintStream(std::string_view stream, PrinterFamily family) {
  Printer p;
  if (family == PrinterFamily::Okidata)
    runOkidata(stream, p);
  else
    runBitImagePrinter(stream, p);
  return p.finish();
}

IndexedImage paperImage(const PrintedPaper& paper) {
  constexpr int kAcross = kPictureDotsPerInch / kDotsPerInchAcross;  // 6
  constexpr int kDown = kPictureDotsPerInch / kDotsPerInchDown;      // 5
  IndexedImage img;
  img.width = kPageDotsAcross * kAcross;
  const int pageHeight = kPageDotsDown * kDown;
  img.height = pageHeight * static_cast<int>(paper.pages.size());
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  for (std::size_t p = 0; p < paper.pages.size(); ++p)
    for (int y = 0; y < kPageDotsDown; ++y)
      for (int x = 0; x < kPageDotsAcross; ++x) {
        if (!paper.dot(static_cast<int>(p), x, y)) continue;
        for (int dy = 0; dy < kDown; ++dy) {
          // Dot (2, 3) of page 1 fills columns 12 to 17 of picture rows 3975 to 3979, since page 1
          // starts at row 3960.
          auto* row =
              &img.pixels[(static_cast<std::size_t>(p) * pageHeight + y * kDown + dy) * img.width];
          std::fill(row + x * kAcross, row + (x + 1) * kAcross, 1);
        }
      }
  return img;
}

}  // namespace yulora
