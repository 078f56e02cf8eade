#include "printing/print_render.h"

#include <gtest/gtest.h>

#include <random>

#include "print_model.h"
#include "support/pdf_tools.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

ScreenMemory randomScreen(unsigned seed) {
  ScreenMemory s;
  std::mt19937 rng(seed);
  for (auto& b : s.bytes()) b = static_cast<std::uint8_t>(rng());
  return s;
}

int countDots(const PrintedPaper& paper) {
  int n = 0;
  for (const auto& page : paper.pages)
    for (const auto d : page) n += d;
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
    std::vector<std::uint8_t> want(kPageDotsAcross * kPageDotsDown, 0);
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
            want[static_cast<std::size_t>(row) * kPageDotsAcross + col] = 1;
        }
    }
    EXPECT_TRUE(paper.pages[0] == want);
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
  }
  // a stream of form feeds and a stream of line feeds run off the end of the paper model
  const PrintedPaper ff =
      renderPrintStream(std::string(100'000, '\f') + "\x1bK\x01\x00\xff", PrinterFamily::Other);
  EXPECT_EQ(ff.pages.size(), 1u);
  EXPECT_TRUE(ff.morePages);
  const PrintedPaper lf =
      renderPrintStream(std::string(100'000, '\n') + "\x1bK\x01\x00\xff", PrinterFamily::Other);
  EXPECT_TRUE(lf.morePages);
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

TEST(RenderPrint, CommandWritesThePng) {
  testing::TempDir dir;
  const ScreenMemory s = randomScreen(5);
  dir.write("oki.prn", testing::modelOkidataJob(s));
  dir.write("junk.prn", "\x03\x1b\x03");
  const std::string bin = YULORA_BINARY;
  for (const std::string& args :
       {std::string("oki.prn oki.png"), std::string("oki.prn other.png --family other"),
        std::string("junk.prn junk.png")}) {
    const std::string cmd =
        "cd " + dir.path().string() + " && " + bin + " render-print " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << args;
  }
  EXPECT_GT(std::filesystem::file_size(dir / "oki.png"), 1000u);
  const std::string missing =
      bin + " render-print " + (dir / "none.prn").string() + " x.png >/dev/null 2>&1";
  EXPECT_NE(std::system(missing.c_str()), 0);
  const std::string badFamily =
      bin + " render-print " + (dir / "oki.prn").string() + " x.png --family epson >/dev/null 2>&1";
  EXPECT_NE(std::system(badFamily.c_str()), 0);
}

// The PDF is the PNG's drawing in vectors: rasterised at the PNG's resolution it has the
// same ink, page for page, at Letter size.
TEST(RenderPrint, CommandWritesALetterPdfWithThePngsInk) {
  testing::TempDir dir;
  const ScreenMemory s = randomScreen(9);
  const std::string stream = testing::modelBitImageJob(s, 2) + testing::modelBitImageJob(s, 1);
  dir.write("two.prn", stream);
  const std::string cmd = std::string(YULORA_BINARY) + " render-print " +
                          (dir / "two.prn").string() + " " + (dir / "two.pdf").string() +
                          " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const testing::PdfInfo info = testing::pdfInfo(dir / "two.pdf");
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.width, 612);
  EXPECT_EQ(info.height, 792);
  const IndexedImage want = paperImage(renderPrintStream(stream, PrinterFamily::Other));
  const int pageHeight = want.height / 2;
  for (int page = 1; page <= 2; ++page) {
    const testing::GreyImage got =
        testing::rasterisePage(dir / "two.pdf", page, kPictureDotsPerInch);
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, pageHeight);
    long differ = 0;
    for (int y = 0; y < pageHeight; ++y)
      for (int x = 0; x < want.width; ++x)
        differ +=
            got.dark(x, y) !=
            (want.pixels[static_cast<std::size_t>((page - 1) * pageHeight + y) * want.width + x] ==
             1);
    EXPECT_EQ(differ, 0) << "page " << page;
  }
}

}  // namespace
}  // namespace yulora
