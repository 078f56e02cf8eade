#include "paper/print_render.h"

#include <algorithm>

namespace yulora {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kEtx = 0x03;

// The print head and the paper under it.
class Printer {
 public:
  // The family whose bytes strike the paper from now on.
  void printFor(PrinterFamily family) { family_ = family; }
  void carriageReturn() { x_ = 0; }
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
  void moveHead(int dots) { x_ = std::min(x_ + dots, kPageDotsAcross); }

  // One column of eight needles; needle 0 is the top one.
  template <typename NeedleOfBit>
  void column(std::uint8_t byte, NeedleOfBit needleOf) {
    if (x_ < kPageDotsAcross) {
      for (int bit = 0; bit < 8; ++bit)
        if (byte & (1 << bit)) strike(x_, y_ + needleOf(bit));
    }
    moveHead(1);
  }

  PrintedPaper finish() {
    PrintedPaper paper;
    const int keep = std::max(1, lastInked_ + 1);
    pages_.resize(keep);
    paper.pages = std::move(pages_);
    paper.tooManyPages = tooManyPages_;
    return paper;
  }

  bool full() const { return tooManyPages_; }

 private:
  void strike(int x, int y) {
    int page = page_;
    if (y >= kPageDotsDown) {  // the lower needles already reach the next form
      y -= kPageDotsDown;
      ++page;
    }
    if (page >= kMaxRenderedPages) {
      tooManyPages_ = true;
      return;
    }
    if (page >= static_cast<int>(pages_.size())) pages_.resize(page + 1);
    pages_[page].dots[static_cast<std::size_t>(y) * kPageDotsAcross + x] = true;
    pages_[page].family = family_;
    lastInked_ = std::max(lastInked_, page);
  }

  PrinterFamily family_ = PrinterFamily::Other;
  int x_ = 0, y_ = 0, page_ = 0;
  int lastInked_ = -1;
  bool tooManyPages_ = false;
  std::vector<PrintedPage> pages_;
};

constexpr int kCharacterDots = 6;  // ten characters an inch
constexpr int kTextSpacing = 12;   // six lines an inch

bool printable(unsigned char c) {
  return c >= 0x20 && c != 0x7F;
}

// Each run...Page function prints one page's bytes from `i` up to and including the form
// feed that ends the page, and gives where the next page's bytes begin.

std::size_t runBitImagePage(std::string_view in, std::size_t i, int& spacing, Printer& p) {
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
        return i;
      case kEsc: {
        const int cmd = next();
        if (cmd == '0') spacing = 9;
        if (cmd == '1') spacing = 7;
        if (cmd == '2') spacing = kTextSpacing;
        if (cmd == 'A') {
          const int n = next();
          if (n >= 0) spacing = n & 0x7F;
        }
        if (cmd == 'K') {
          const int lo = next(), hi = next();
          if (hi < 0) break;
          const std::size_t n = static_cast<std::size_t>(lo + 256 * hi);
          for (std::size_t k = 0; k < n && i < in.size(); ++k)
            p.column(static_cast<std::uint8_t>(in[i++]), [](int bit) { return 7 - bit; });
        }
        break;
      }
      default:
        if (printable(c)) p.moveHead(kCharacterDots);
        break;
    }
  }
  return i;
}

std::size_t runOkidataPage(std::string_view in, std::size_t i, Printer& p) {
  constexpr int kGraphicsSpacing = 8;
  bool graphics = false;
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
      if (cmd == 0x0E || cmd == 0x14) {
        p.feed(kGraphicsSpacing);
        if (cmd == 0x0E) p.carriageReturn();
      }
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
        return i;
      default:
        if (printable(c)) p.moveHead(kCharacterDots);
        break;
    }
  }
  return i;
}

// The family of the page whose bytes begin at `i`. Before the first graphics command every
// form feed byte is a real one, so the search ends there.
PrinterFamily pageFamily(std::string_view in, std::size_t i) {
  while (i < in.size()) {
    const char c = in[i++];
    if (c == kEtx) return PrinterFamily::Okidata;
    if (c == '\f') break;
    if (c == kEsc && i < in.size()) {
      const char cmd = in[i++];
      if (cmd == 'K' || cmd == '1') return PrinterFamily::Other;
      if (cmd == 'A') ++i;  // its argument is any byte, a form feed's too
    }
  }
  return PrinterFamily::Other;
}

// Draws a page into the picture rows starting at `top`.
void drawPage(const PrintedPage& page, IndexedImage& img, int top) {
  constexpr int kAcross = kPictureDotsPerInch / kDotsPerInchAcross;  // 6
  constexpr int kDown = kPictureDotsPerInch / kDotsPerInchDown;      // 5
  for (int y = 0; y < kPageDotsDown; ++y)
    for (int x = 0; x < kPageDotsAcross; ++x) {
      if (!page.dot(x, y)) continue;
      for (int dy = 0; dy < kDown; ++dy) {
        auto* row = &img.pixels[static_cast<std::size_t>(top + y * kDown + dy) * img.width];
        std::fill(row + x * kAcross, row + (x + 1) * kAcross, 1);
      }
    }
}

IndexedImage blankPaper(int pages) {
  IndexedImage img;
  img.width = kPageDotsAcross * (kPictureDotsPerInch / kDotsPerInchAcross);
  img.height = pages * kPageDotsDown * (kPictureDotsPerInch / kDotsPerInchDown);
  img.pixels.assign(static_cast<std::size_t>(img.width) * img.height, 0);
  return img;
}

}  // namespace

bool PrintedPage::blank() const {
  return std::find(dots.begin(), dots.end(), true) == dots.end();
}

PrinterFamily recognisePrinterFamily(std::string_view stream) {
  return pageFamily(stream, 0);
}

PrintedPaper renderPrintStream(std::string_view stream, std::optional<PrinterFamily> family) {
  Printer p;
  int spacing = kTextSpacing;  // a bit-image printer keeps its line spacing from page to page
  std::size_t i = 0;
  while (i < stream.size() && !p.full()) {
    const PrinterFamily f = family ? *family : pageFamily(stream, i);
    p.printFor(f);
    i = f == PrinterFamily::Okidata ? runOkidataPage(stream, i, p)
                                    : runBitImagePage(stream, i, spacing, p);
  }
  return p.finish();
}

IndexedImage pageImage(const PrintedPage& page) {
  IndexedImage img = blankPaper(1);
  drawPage(page, img, 0);
  return img;
}

IndexedImage paperImage(const PrintedPaper& paper) {
  IndexedImage img = blankPaper(static_cast<int>(paper.pages.size()));
  const int pageHeight = img.height / std::max<int>(1, static_cast<int>(paper.pages.size()));
  for (std::size_t p = 0; p < paper.pages.size(); ++p)
    drawPage(paper.pages[p], img, static_cast<int>(p) * pageHeight);
  return img;
}

}  // namespace yulora
