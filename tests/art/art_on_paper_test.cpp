// The show's own art on paper: the cards printed from the disk the build packed.
#include <gtest/gtest.h>

#include <string>

#include "app/exit_codes.h"
#include "show/scenes.h"
#include "show/startup.h"
#include "support/art_pass.h"

namespace yulora {
namespace {

// The screen a full page of the bit-image printers was printed from, colour by colour:
// a band of four columns at a time from the right, each row's byte sent twice, ink where
// the page shows colour 0.
struct PrintedPage {
  std::string stream;

  int colour(int x, int y) const {
    constexpr std::size_t kHead = 3 + 4 + 9, kBand = 7 + 40 + 400;
    const int band = (319 - x) / 4, k = (319 - x) % 4;
    const auto byte = static_cast<unsigned char>(stream.at(kHead + band * kBand + 47 + 2 * y));
    const int dots = (byte >> (6 - 2 * k)) & 3;  // bit 7 - 2k high, bit 6 - 2k low
    return 3 - dots;
  }
};

PrintedPage mouseAndSoldierCard(const std::string& line) {
  // the greeting menu, a card on a bit-image printer, the full page, Mouse and Soldier
  testing::ArtPass pass("222\r1\r2\rY" + line + "\r");
  StartUp(*pass.state);
  EXPECT_THROW(TitleScene(*pass.state), KeysRanOut);  // back at the greeting menu
  return {pass.disk.read("PRINTER.PRN")};
}

// The typed line of the Mouse and Soldier card is a caption under the stage: the rows
// between the figures' feet and its text row print as one clear band across the picture,
// so nothing of the stage's front edge crowds the words, and the words print.
TEST(ArtOnPaper, TheMouseCardsLineStandsClearUnderTheStage) {
  const PrintedPage page = mouseAndSoldierCard("MERRY CHRISTMAS");
  ASSERT_EQ(page.stream.size(), 35779u);
  const int clear = page.colour(12, 181);
  for (int y = 181; y <= 183; ++y)
    for (int x = 12; x <= 307; ++x)
      ASSERT_EQ(page.colour(x, y), clear) << "at " << x << ", " << y;
  int inked = 0;  // the words' strokes, the paper's opposite of the band
  for (int y = 184; y <= 191; ++y)
    for (int x = 96; x <= 215; ++x) inked += page.colour(x, y) != clear;
  EXPECT_GT(inked, 100);
}

}  // namespace
}  // namespace yulora
