/*
 * Runs the program's render-print command as a child process on printer files written to a
 * temporary folder, and checks its messages, exit codes and output files. The expected pictures
 * come from calling renderPrintStream and pageImage directly on the same stream, so what is tested
 * here is the path from the command line to the files, not where the dots belong. PNG pages are
 * read back as ink and PDF pages are rasterised, then both are compared pixel by pixel.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>

#include "print_model.h"
#include "printed_cards.h"
#include "paper/print_render.h"
#include "support/child_process.h"
#include "support/pdf_tools.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

// The arguments are pasted into a shell command as they are, so paths in them must not contain
// spaces.
int renderPrint(const std::string& args) {
  const std::string cmd = std::string(YULORA_BINARY) + " render-print " + args;
  return testing::runToEnd(testing::shellCommand(cmd), std::chrono::minutes(2)).exitCode;
}

// Where the picture is dark, row after row; empty when the PNG cannot be read.
std::vector<bool> inkOfPng(const fs::path& file, int& width, int& height) {
  // libpng's simplified reader needs the version set before the file is opened. The format is
  // chosen between the two read calls, and makes libpng deliver one grey byte per pixel whatever
  // the PNG stores. If opening fails, width and height keep the caller's values.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::vector<bool> ink(grey.size());
  for (std::size_t i = 0; i < grey.size(); ++i) ink[i] = grey[i] < 128;
  return ink;
}

// Colour index 1 is ink. The result has the same row order as inkOfPng, so the two can be compared
// directly.
std::vector<bool> inkOf(const IndexedImage& img) {
  std::vector<bool> ink(img.pixels.size());
  for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = img.pixels[i] == 1;
  return ink;
}

// A quarter page, an Okidata card (and the empty page its printout ends with), a full page.
std::string mixedCards() {
  return testing::printedCards(testing::randomScreen(5), {{2, 2}, {1, 1}, {2, 1}});
}

// One PNG a page, page 1 under the name given and page n beside it with "-n".
TEST(RenderPrintCommand, WritesOnePngAPageEachInItsFamily) {
  testing::TempDir dir;
  const std::string stream = mixedCards();
  dir.write("cards.prn", stream);
  // The command runs inside the folder so that its messages show bare file names, which can be
  // compared as fixed text.
  const std::string said = testing::commandOutput(
      "cd " + dir.path().string() + " && " + YULORA_BINARY + " render-print cards.prn out.png");
  EXPECT_EQ(said,
            "page 1 (bit-image printer): out.png\n"
            "page 2 (Okidata 92): out-2.png\n"
            "page 3 (blank): out-3.png\n"
            "page 4 (bit-image printer): out-4.png\n"
            "4 pages at 360 dots per inch\n");
  const PrintedPaper paper = renderPrintStream(stream);
  ASSERT_EQ(paper.pages.size(), 4u);
  for (int page = 1; page <= 4; ++page) {
    const std::string name = page == 1 ? "out.png" : "out-" + std::to_string(page) + ".png";
    int width = 0, height = 0;
    const std::vector<bool> got = inkOfPng(dir / name, width, height);
    EXPECT_EQ(width, 3060);
    EXPECT_EQ(height, 3960);
    EXPECT_TRUE(got == inkOf(pageImage(paper.pages[page - 1]))) << name;
  }
  // The stream has four pages, so a fifth file would mean that a page was drawn too many.
  EXPECT_FALSE(fs::exists(dir / "out-5.png"));
}

TEST(RenderPrintCommand, TakesAGivenFamilyAndRefusesWhatItCannotDraw) {
  testing::TempDir dir;
  dir.write("oki.prn", testing::modelOkidataJob(testing::randomScreen(5)));
  // The stream breaks off right after a 03, yet the command must still succeed and write a page.
  dir.write("junk.prn", "\x03\x1b\x03");
  // The ink lies after 1000 form feeds, on page 1001. Without it the blank pages would be dropped
  // and the limit not reached. The zero byte is added as a character because it would end a string
  // literal.
  dir.write("long.prn", std::string(kMaxRenderedPages, '\f') + "\x1bK\x01" + '\0' + "\xff");
  const fs::path d = dir.path();
  EXPECT_EQ(
      renderPrint((d / "oki.prn").string() + " " + (d / "other.png").string() + " --family other"),
      0);
  EXPECT_EQ(renderPrint((d / "junk.prn").string() + " " + (d / "junk.png").string()), 0);
  EXPECT_TRUE(fs::exists(d / "junk.png"));
  EXPECT_NE(renderPrint((d / "none.prn").string() + " " + (d / "x.png").string()), 0);
  EXPECT_NE(renderPrint((d / "oki.prn").string() + " x.png --family epson"), 0);

  // Error output is merged in and the shell prints the exit code last, so one string shows both
  // the message and the final 1.
  const std::string said = testing::commandOutput(std::string(YULORA_BINARY) + " render-print " +
                                                  (d / "long.prn").string() + " " +
                                                  (d / "long.png").string() + " 2>&1; echo $?");
  EXPECT_NE(said.find("holds more than 1000 pages"), std::string::npos) << said;
  EXPECT_TRUE(said.ends_with("\n1\n")) << said;
  // A refused stream must leave no picture behind, not even of its first pages.
  EXPECT_FALSE(fs::exists(d / "long.png"));
}

// The PDF is the PNGs' drawing in vectors, a Letter page a page of paper: rasterised at the
// PNGs' resolution it has the same ink, page for page.
TEST(RenderPrintCommand, WritesALetterPdfPageForEveryPage) {
  testing::TempDir dir;
  const std::string stream = mixedCards();
  dir.write("cards.prn", stream);
  ASSERT_EQ(renderPrint((dir / "cards.prn").string() + " " + (dir / "cards.pdf").string()), 0);
  const testing::PdfInfo info = testing::pdfInfo(dir / "cards.pdf");
  const PrintedPaper paper = renderPrintStream(stream);
  ASSERT_EQ(info.pages, 4);
  // In points of 1/72 inch, 612 by 792 is 8.5 by 11 inches, the same paper as 3060 by 3960 pixels
  // at 360 per inch.
  EXPECT_EQ(info.width, 612);
  EXPECT_EQ(info.height, 792);
  for (int page = 1; page <= info.pages; ++page) {
    const IndexedImage want = pageImage(paper.pages[page - 1]);
    const testing::GreyImage got =
        testing::rasterisePage(dir / "cards.pdf", page, kPictureDotsPerInch);
    // Both sizes must match before the loop, which uses the expected picture's width and height to
    // address both pictures.
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // Differences are counted and checked once per page, since a check for each of the 12 million
    // pixels could flood the output. Not a single pixel may differ.
    long differ = 0;
    for (int y = 0; y < want.height; ++y)
      for (int x = 0; x < want.width; ++x)
        differ +=
            got.dark(x, y) != (want.pixels[static_cast<std::size_t>(y) * want.width + x] == 1);
    EXPECT_EQ(differ, 0) << "page " << page;
  }
}

}  // namespace
}  // namespace yulora
