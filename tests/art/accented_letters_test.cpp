// The finale's accented capitals on the disk the build packed: typed as a user types them,
// each stands in its letter's cell with its accent above a shortened capital on the line's
// baseline (the cedilla below), and the plain letters around them stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/code_page.h"
#include "support/art_pass.h"

namespace yulora {
namespace {

using testing::ArtFrame;
using testing::pixelAt;

// What stands in a letter's 24 x 30 cell, row by row from its top.
enum class Look { Plain, AccentAbove, CedillaBelow, Whole };

struct Cell {
  int column;  // byte column of the letter
  int row;     // its line's row
  Look look;
};

// Whether any pixel of the cell's rows from..to (inclusive) is lit.
bool inked(const ArtFrame& f, const Cell& c, int from, int to) {
  for (int y = c.row + from; y <= c.row + to; ++y)
    for (int x = 4 * c.column; x < 4 * c.column + 24; ++x)
      if (pixelAt(f.screen, x, y) != 0) return true;
  return false;
}

TEST(AccentedLetters, TheFinaleShowsEachAccentWhereItsLetterStands) {
  testing::ArtPass pass("1josé\rzoë\rfrançois\r");
  ArtFrame last;
  pass.play([&](const ArtFrame& f) {
    if (f.step == 14) last = f;
  });
  ASSERT_EQ(last.step, 14);
  // Letters stand 6 bytes apart, centred: a line of L letters starts at column 40 - 3L.
  const std::vector<Cell> cells = {
      {28, 85, Look::Plain},         {34, 85, Look::Plain},
      {40, 85, Look::Plain},         {46, 85, Look::AccentAbove},  // JOSÉ
      {31, 115, Look::Plain},        {37, 115, Look::Plain},
      {43, 115, Look::AccentAbove},  // ZOË
      {16, 145, Look::Plain},        {22, 145, Look::Plain},
      {28, 145, Look::Plain},        {34, 145, Look::Plain},
      {40, 145, Look::CedillaBelow},  // FRANÇOIS
      {46, 145, Look::Plain},        {52, 145, Look::Plain},
      {58, 145, Look::Plain},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE("letter at column " + std::to_string(c.column) + ", row " + std::to_string(c.row));
    // Every letter stands on the same baseline: its white ends on row 26, the shadow on 28.
    EXPECT_TRUE(inked(last, c, 20, 26));
    EXPECT_FALSE(inked(last, c, 29, 29)) << "a black row above the line below";
    switch (c.look) {
      case Look::Plain:
      case Look::Whole:
        EXPECT_TRUE(inked(last, c, 1, 6)) << "a whole capital from row 1";
        break;
      case Look::AccentAbove:
        EXPECT_TRUE(inked(last, c, 0, 3)) << "the accent";
        EXPECT_FALSE(inked(last, c, 6, 6)) << "a black row between accent and letter";
        EXPECT_TRUE(inked(last, c, 7, 10)) << "the shortened capital";
        break;
      case Look::CedillaBelow:
        EXPECT_TRUE(inked(last, c, 1, 6)) << "the whole C";
        EXPECT_TRUE(inked(last, c, 28, 28)) << "the cedilla below the shadow";
        break;
    }
  }
  // Nothing stands beside the lines.
  const Cell left{10, 145, Look::Plain}, right{64, 85, Look::Plain};
  EXPECT_FALSE(inked(last, left, 0, 29));
  EXPECT_FALSE(inked(last, right, 0, 29));
}

// The art draws the accented capitals in the order of the program's table of the message's
// letters, so sprite 30 + i is the capital of entry i.
TEST(AccentedLetters, TheArtFollowsTheTableOfTheMessagesLetters) {
  std::ifstream script(std::filesystem::path(YULORA_SOURCE_DIR) / "tools/art/x11_letters.py");
  std::string line, drawn;
  while (std::getline(script, line))
    if (line.rfind("ACCENTED = \"", 0) == 0) drawn = line.substr(12, line.rfind('"') - 12);
  std::string table;
  for (const MessageLetter& l : messageLetters()) table += utf8(l.capital);
  EXPECT_EQ(drawn, table);
}

}  // namespace
}  // namespace yulora
