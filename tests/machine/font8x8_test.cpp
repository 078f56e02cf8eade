#include "machine/font8x8.h"

#include "machine/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <string_view>

namespace yulora {
namespace {

constexpr unsigned char kDiamond = 4;

bool isAccentedLetter(int code) {
  return (code >= 0x80 && code <= 0x9A) || (code >= 0xA0 && code <= 0xA5);
}

bool hasGlyph(int code) {
  return code == kDiamond || (code >= 33 && code <= 126) || isAccentedLetter(code);
}

bool isBlank(const Glyph& glyph) {
  return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

int firstLitRow(const Glyph& glyph) {
  for (int row = 0; row < 8; ++row)
    if (glyph[row] != 0) return row;
  return -1;
}

int lastLitRow(const Glyph& glyph) {
  for (int row = 7; row >= 0; --row)
    if (glyph[row] != 0) return row;
  return -1;
}

TEST(Font8x8Test, EveryPrintableCharacterHasInk) {
  for (int code = 33; code <= 126; ++code)
    EXPECT_FALSE(isBlank(glyphFor(code))) << "'" << static_cast<char>(code) << "'";
  EXPECT_FALSE(isBlank(glyphFor(kDiamond)));
  for (const MessageLetter& l : messageLetters()) {
    EXPECT_FALSE(isBlank(glyphFor(l.code))) << int(l.code);
    EXPECT_FALSE(isBlank(glyphFor(l.smallCode))) << int(l.smallCode);
  }
}

TEST(Font8x8Test, SpaceAndCodesWithoutAGlyphAreBlank) {
  for (int code = 0; code < 256; ++code) {
    if (hasGlyph(code)) continue;
    EXPECT_TRUE(isBlank(glyphFor(code))) << "code " << code;
  }
}

TEST(Font8x8Test, RightColumnStaysDarkExceptForUnderscore) {
  for (int code = 0; code < 256; ++code) {
    if (code == '_') continue;
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(glyphFor(code)[row] & 0x01, 0) << "code " << code << " row " << row;
  }
  // The underscore fills its bottom row edge to edge so a run of them reads as one rule.
  EXPECT_EQ(glyphFor('_')[7], 0xFF);
}

TEST(Font8x8Test, DistinctCharactersHaveDistinctGlyphs) {
  std::map<Glyph, int> seen;
  for (int code = 0; code < 256; ++code) {
    if (!hasGlyph(code)) continue;
    const auto [it, inserted] = seen.emplace(glyphFor(code), code);
    EXPECT_TRUE(inserted) << "code " << code << " looks like code " << it->second;
  }
}

TEST(Font8x8Test, DiamondIsSolidAndMirrorsAboutItsCentreColumn) {
  const Glyph& diamond = glyphFor(kDiamond);
  for (int row = 0; row < 8; ++row) {
    const std::uint8_t bits = diamond[row];
    // Columns 0-6 hold the shape, so column c mirrors onto column 6 - c.
    for (int column = 0; column < 7; ++column) {
      const bool lit = bits & (0x80 >> column);
      const bool mirrored = bits & (0x80 >> (6 - column));
      EXPECT_EQ(lit, mirrored) << "row " << row << " column " << column;
    }
    // Solid: the lit cells of a row form one unbroken run.
    if (bits != 0) {
      const std::uint8_t run = bits >> std::countr_zero(bits);
      EXPECT_EQ(run & (run + 1), 0) << "gap in row " << row;
    }
  }
}

// Where each character sits in its cell, so text lines up on one baseline: capitals and digits
// fill rows 0-6, small letters have their body from row 2, and only descenders reach row 7.
TEST(Font8x8Test, LettersAndDigitsSitOnACommonBaseline) {
  struct Case {
    std::string_view characters;
    int top;
    int bottom;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0, 6},
      {"bdfhikl", 0, 6},  // ascenders, and the dot of the i
      {"t", 1, 6},
      {"acemnorsuvwxz", 2, 6},
      {"gpqy", 2, 7},
      {"j", 0, 7},
  };
  for (const Case& c : cases) {
    for (char ch : c.characters) {
      const Glyph& glyph = glyphFor(static_cast<unsigned char>(ch));
      EXPECT_EQ(firstLitRow(glyph), c.top) << "'" << ch << "'";
      EXPECT_EQ(lastLitRow(glyph), c.bottom) << "'" << ch << "'";
    }
  }
  // The accents stand above the letters in rows 0-1 (ç and æ have none there); only the
  // cedillas and ÿ reach row 7.
  for (int code = 0x80; code <= 0xA5; ++code) {
    if (!isAccentedLetter(code)) continue;
    const bool below = code == 0x80 || code == 0x87 || code == 0x98;
    const bool small = code == 0x87 || code == 0x91;
    EXPECT_EQ(firstLitRow(glyphFor(code)), small ? 2 : 0) << "code " << code;
    EXPECT_EQ(lastLitRow(glyphFor(code)), below ? 7 : 6) << "code " << code;
  }
}

}  // namespace
}  // namespace yulora
