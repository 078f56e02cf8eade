#include "paper/print_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "print_model.h"
#include "printed_cards.h"

namespace yulora {
namespace {

using testing::randomScreen;

int countDots(const PrintedPaper& paper) {
  int n = 0;
  for (const auto& page : paper.pages)
    n += static_cast<int>(std::count(page.dots.begin(), page.dots.end(), true));
  return n;
}

TEST(RenderPrint, RecognisesBothFamiliesFromTheirStreams) {
  // Okidata data holding ESC K as a column byte still reads as Okidata: 03 comes first.
  ScreenMemory s;
  const std::string oki = testing::modelOkidataJob(s);
  std::string okiWithEscK = oki;
  okiWithEscK.replace(62, 4, "\x1b\x1bKK");
  EXPECT_EQ(recognisePrinterFamily(oki), PrinterFamily::Okidata);
  EXPECT_EQ(recognisePrinterFamily(okiWithEscK), PrinterFamily::Okidata);
  EXPECT_EQ(recognisePrinterFamily(testing::modelBitImageJob(s, 1)), PrinterFamily::Other);
  EXPECT_EQ(recognisePrinterFamily(""), PrinterFamily::Other);
  // only the first page counts: it ends at the form feed
  EXPECT_EQ(recognisePrinterFamily("\f" + oki), PrinterFamily::Other);
}

// Every pixel pair of the screen lands where the printer puts it: band b of four pixel
// columns (right-most first) down the page, screen row y as the two columns 40 + 2y and
// 41 + 2y after the margin.
TEST(RenderPrint, EveryDotOfEveryBandIsAtItsPlace) {
  const ScreenMemory screen = randomScreen(3);
  struct Case {
    PrinterFamily family;
    int kind;
    int firstBandTop, bandStep, rows;
  } cases[] = {
      // BEL line at 1/6 inch, ESC "1" line and 9 line feeds at 7/72, then one LF per band
      {PrinterFamily::Other, 1, 12 + 7 + 63 + 7, 7, 200},
      {PrinterFamily::Other, 2, 12 + 7 + 63 + 7, 7, 200},
      // BEL line, then a graphics line feed of 8/72 after each band
      {PrinterFamily::Okidata, 1, 12, 8, 199},
  };
  for (const auto& c : cases) {
    const std::string stream = c.family == PrinterFamily::Okidata
                                   ? testing::modelOkidataJob(screen)
                                   : testing::modelBitImageJob(screen, c.kind);
    const PrintedPaper paper = renderPrintStream(stream, c.family);
    ASSERT_EQ(paper.pages.size(), 1u);
    std::vector<bool> want(kPageDotsAcross * kPageDotsDown, false);
    for (int band = 0; band < 80; ++band) {
      const int x = 319 - 4 * band;
      for (int y = 0; y < c.rows; ++y)
        for (int needle = 0; needle < 8; ++needle) {
          // needle 0 is the top: pixel x, then x - 1, ...; in each pixel the pair as sent
          const int c4 = screen.pixel(x - needle / 2, y);
          int bit;
          if (c.family == PrinterFamily::Okidata)
            bit = needle % 2 == 0 ? c4 >> 1 : c4 & 1;  // high bit nearer the top
          else if (c.kind == 1)
            bit = needle % 2 == 0 ? 1 - (c4 >> 1) : 1 - (c4 & 1);
          else
            bit = needle % 2 == 0 ? c4 & 1 : c4 >> 1;
          // the Okidata sends a lone colour 3 at pixel x (byte 03) as 02: no top needle
          if (c.family == PrinterFamily::Okidata && needle == 0 && c4 == 3 &&
              screen.pixel(x - 1, y) == 0 && screen.pixel(x - 2, y) == 0 &&
              screen.pixel(x - 3, y) == 0)
            bit = 0;
          if (!bit) continue;
          const int row = c.firstBandTop + c.bandStep * band + needle;
          for (const int col : {40 + 2 * y, 41 + 2 * y})
            want[static_cast<std::size_t>(row) * kPageDotsAcross + col] = true;
        }
    }
    EXPECT_TRUE(paper.pages[0].dots == want);
    EXPECT_EQ(paper.pages[0].family, c.family);
  }
}

TEST(RenderPrint, BlankPagesAfterTheLastInkAreDropped) {
  ScreenMemory s;
  s.setPixel(100, 100, 3);
  // the Okidata printout ends with two form feeds
  EXPECT_EQ(renderPrintStream(testing::modelOkidataJob(s), PrinterFamily::Okidata).pages.size(),
            1u);
  const std::string two = testing::modelBitImageJob(s, 2) + testing::modelBitImageJob(s, 2);
  const PrintedPaper paper = renderPrintStream(two, PrinterFamily::Other);
  ASSERT_EQ(paper.pages.size(), 2u);
  EXPECT_EQ(countDots(paper), 2 * 2 * 2);  // 2 pages, two columns, colour 3 = 2 needles each
}

TEST(RenderPrint, PaperPictureIsInkOnWhiteAtThreeHundredSixtyDpi) {
  ScreenMemory s;
  s.setPixel(319, 0, 3);  // quarter page: needles 0 and 1 of the first column pair
  const PrintedPaper paper =
      renderPrintStream(testing::modelBitImageJob(s, 2), PrinterFamily::Other);
  const IndexedImage img = paperImage(paper);
  EXPECT_EQ(img.width, 3060);
  EXPECT_EQ(img.height, 3960);
  const int top = 12 + 7 + 63 + 7;
  auto at = [&](int x, int y) { return img.pixels[static_cast<std::size_t>(y) * img.width + x]; };
  EXPECT_EQ(at(40 * 6, top * 5), 1);
  EXPECT_EQ(at(41 * 6 + 5, (top + 2) * 5 - 1), 1);
  EXPECT_EQ(at(42 * 6, top * 5), 0);
  EXPECT_EQ(at(40 * 6, (top + 2) * 5), 0);
  EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), 1), 4 * 30);
}

TEST(RenderPrint, GarbageAndCutStreamsNeverCrash) {
  std::mt19937 rng(42);
  for (int n = 0; n < 40; ++n) {
    std::string junk(rng() % 100'000, '\0');
    for (auto& ch : junk) ch = static_cast<char>(rng());
    for (const auto family : {PrinterFamily::Okidata, PrinterFamily::Other}) {
      const PrintedPaper p = renderPrintStream(junk, family);
      EXPECT_GE(p.pages.size(), 1u);
      EXPECT_LE(p.pages.size(), static_cast<std::size_t>(kMaxRenderedPages));
    }
    EXPECT_GE(renderPrintStream(junk).pages.size(), 1u);
  }
  // every cut of a real stream prints a prefix of the page
  const ScreenMemory s = randomScreen(9);
  for (const auto& [family, stream] :
       {std::pair{PrinterFamily::Okidata, testing::modelOkidataJob(s)},
        std::pair{PrinterFamily::Other, testing::modelBitImageJob(s, 1)}}) {
    int last = -1;
    for (std::size_t cut = 0; cut <= stream.size(); cut += 997) {
      const int dots = countDots(renderPrintStream(stream.substr(0, cut), family));
      EXPECT_GE(dots, last);
      last = dots;
    }
  }
}

std::vector<bool> shiftedDown(const std::vector<bool>& dots, int rows) {
  std::vector<bool> out(dots.size(), false);
  std::copy(dots.begin(), dots.end() - static_cast<std::ptrdiff_t>(rows) * kPageDotsAcross,
            out.begin() + static_cast<std::ptrdiff_t>(rows) * kPageDotsAcross);
  return out;
}

// Cards for both families in one file, as PRINTER.PRN collects them: every page is read as
// its own printer's and lands as that card alone would on that printer.
TEST(RenderPrint, EachPageOfAMixedStreamIsReadForItsOwnFamily) {
  const ScreenMemory screen = randomScreen(11);
  const std::string stream = testing::printedCards(screen, {{1, 1}, {2, 1}, {2, 2}, {1, 1}});
  auto alone = [](const std::string& job, PrinterFamily family) {
    return renderPrintStream(job, family).pages.at(0).dots;
  };
  const std::vector<bool> oki = alone(testing::modelOkidataJob(screen), PrinterFamily::Okidata);
  const std::vector<bool> full = alone(testing::modelBitImageJob(screen, 1), PrinterFamily::Other);
  const std::vector<bool> quarter =
      alone(testing::modelBitImageJob(screen, 2), PrinterFamily::Other);
  // The Okidata printout ends with two form feeds: an empty page after it. Every printout
  // ends with a line feed after its form feed, so the next card starts a line lower: 12/72
  // inch, or after a bit-image card, whose 7/72 spacing stays, 7/72 and its first line 7/72
  // instead of 12/72.
  const struct {
    PrinterFamily family;
    const std::vector<bool>* dots;  // null: a blank page
    int lower;
  } want[] = {{PrinterFamily::Okidata, &oki, 0},
              {PrinterFamily::Other, nullptr, 0},
              {PrinterFamily::Other, &full, 12},
              {PrinterFamily::Other, &quarter, 7 + 7 - 12},
              {PrinterFamily::Okidata, &oki, 12}};

  const PrintedPaper paper = renderPrintStream(stream);
  ASSERT_EQ(paper.pages.size(), std::size(want));
  EXPECT_FALSE(paper.tooManyPages);
  for (std::size_t p = 0; p < paper.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    if (!want[p].dots) {
      EXPECT_TRUE(paper.pages[p].blank());
      continue;
    }
    EXPECT_EQ(paper.pages[p].family, want[p].family);
    EXPECT_TRUE(paper.pages[p].dots == shiftedDown(*want[p].dots, want[p].lower));
  }

  // a family given reads every page as that printer's
  for (const auto family : {PrinterFamily::Okidata, PrinterFamily::Other}) {
    const PrintedPaper forced = renderPrintStream(stream, family);
    for (const PrintedPage& page : forced.pages)
      if (!page.blank()) {
        EXPECT_EQ(page.family, family);
      }
  }
  EXPECT_FALSE(renderPrintStream(stream, PrinterFamily::Other).pages[0].dots == oki);
}

// Every page is drawn, however many cards the file holds, up to a limit that refuses the
// stream instead of cutting it short.
TEST(RenderPrint, LongStreamsAreDrawnWholeOrRefused) {
  ScreenMemory s;
  s.setPixel(100, 100, 3);
  std::string cards;
  for (int i = 0; i < 20; ++i) cards += testing::modelBitImageJob(s, 2);
  const PrintedPaper twenty = renderPrintStream(cards);
  ASSERT_EQ(twenty.pages.size(), 20u);
  EXPECT_FALSE(twenty.tooManyPages);
  EXPECT_EQ(countDots(twenty), 20 * 4);
  EXPECT_TRUE(twenty.pages[19].dots == twenty.pages[1].dots);

  const std::string ink = std::string("\x1bK\x01\x00\xff", 5);
  const struct {
    std::string stream;
    std::size_t pages;  // 0: refused
  } cases[] = {
      {std::string(kMaxRenderedPages - 1, '\f') + ink, kMaxRenderedPages},
      {std::string(kMaxRenderedPages, '\f') + ink, 0},
      {std::string(100'000, '\n') + ink, 0},  // line feeds run off page after page
      {ink + std::string(100'000, '\f'), 1},  // blank pages after the last ink are no pages
  };
  for (const auto& c : cases) {
    const PrintedPaper paper = renderPrintStream(c.stream);
    EXPECT_EQ(paper.tooManyPages, c.pages == 0) << c.stream.size();
    if (c.pages) {
      EXPECT_EQ(paper.pages.size(), c.pages);
    }
  }
}

}  // namespace
}  // namespace yulora
