/*
 * Pins the byte layout and drawing rules of a 320 x 200 screen with four pixels to a byte, even
 * rows in the first half and odd rows from 8192. Drawing is checked by reading pixels or bytes
 * back. A block travels from capture through the caller's buffer to putBlock, its size in a
 * four-byte header ahead of the packed pixels.
 */
#include "machine/screen_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace yulora {
namespace {

TEST(ScreenMemory, RowsAreInterlacedAndPixelsPackedLeftmostHigh) {
  ScreenMemory s;
  s.setPixel(0, 0, 3);
  // Pixel 5 is in byte 5 / 4 = 1, second from the left, so colour 2 is shifted up 4 bits to 0x20.
  s.setPixel(5, 1, 2);
  s.setPixel(319, 199, 1);
  EXPECT_EQ(s.bytes()[0], 0xC0);
  EXPECT_EQ(s.bytes()[8192 + 1], 0x20);             // row 1 lies in the odd half
  EXPECT_EQ(s.bytes()[8192 + 80 * 99 + 79], 0x01);  // last row, last pixel
  EXPECT_EQ(rowOffset(2), 80);
  EXPECT_EQ(s.pixel(5, 1), 2);
  EXPECT_EQ(s.pixel(-1, 0), -1);
  EXPECT_EQ(s.pixel(0, 200), -1);
}

TEST(ScreenMemory, BoxesTakeCornersInEitherOrderAndClipAtTheEdges) {
  ScreenMemory a, b;
  a.fillBox(10, 20, 30, 40, 2);
  b.fillBox(30, 40, 10, 20, 2);
  EXPECT_EQ(a.bytes(), b.bytes());
  EXPECT_EQ(a.pixel(10, 20), 2);
  EXPECT_EQ(a.pixel(30, 40), 2);
  EXPECT_EQ(a.pixel(31, 40), 0);
  EXPECT_EQ(a.fillBox(-5, -5, 400, 300, 1), 320L * 200);  // never past the screen memory
}

TEST(ScreenMemory, LineIncludesBothEnds) {
  ScreenMemory s;
  EXPECT_EQ(s.line(0, 0, 9, 3, 3), 10);
  EXPECT_EQ(s.pixel(0, 0), 3);
  EXPECT_EQ(s.pixel(9, 3), 3);
}

TEST(ScreenMemory, CaptureAndPutRoundTripInEveryMode) {
  ScreenMemory s;
  for (int x = 0; x < 6; ++x) s.setPixel(100 + x, 50, x % 4);
  std::vector<std::uint8_t> block(capturedBlockSize(6, 1));
  ASSERT_TRUE(s.capture(105, 50, 100, 50, block));
  EXPECT_EQ(block[0], 12);          // width in bits
  EXPECT_EQ(block[2], 1);           // height
  EXPECT_EQ(block.size(), 4u + 2);  // six pixels round up to two bytes

  struct Case {
    DrawMode mode;
    int under;
    int expect[6];
  };
  const Case cases[] = {{DrawMode::Replace, 1, {0, 1, 2, 3, 0, 1}},
                        {DrawMode::InvertedReplace, 1, {3, 2, 1, 0, 3, 2}},
                        {DrawMode::Xor, 1, {1, 0, 3, 2, 1, 0}},
                        {DrawMode::Or, 1, {1, 1, 3, 3, 1, 1}},
                        {DrawMode::And, 2, {0, 0, 2, 2, 0, 0}}};
  for (const Case& c : cases) {
    ScreenMemory t;
    t.fillBox(0, 0, 319, 199, c.under);
    // Column 7 is not on a byte boundary, so the pixels must be shifted across bytes. Six pixels
    // cover columns 7 to 12; column 13 must keep its colour although the block's second byte has
    // two spare pixel places.
    ASSERT_TRUE(t.putBlock(7, 9, block, c.mode));
    for (int x = 0; x < 6; ++x) EXPECT_EQ(t.pixel(7 + x, 9), c.expect[x]) << x;
    EXPECT_EQ(t.pixel(13, 9), c.under);
  }
}

TEST(ScreenMemory, CaptureRefusesASmallBufferAndPutRefusesTheEdge) {
  ScreenMemory s;
  std::vector<std::uint8_t> small(5, 0xEE);
  EXPECT_FALSE(s.capture(0, 0, 7, 1, small));
  EXPECT_EQ(small[0], 0xEE);
  std::vector<std::uint8_t> block(capturedBlockSize(8, 2));
  ASSERT_TRUE(s.capture(0, 0, 7, 1, block));
  // The block is 8 wide and 2 high: from 313 it would reach column 320, one too far, while 312
  // ends at 319 and row 198 at 199.
  EXPECT_FALSE(s.putBlock(313, 0, block, DrawMode::Xor));
  EXPECT_FALSE(s.putBlock(0, 199, block, DrawMode::Xor));
  EXPECT_TRUE(s.putBlock(312, 198, block, DrawMode::Xor));
  EXPECT_FALSE(s.putBlock(0, 0, std::span<const std::uint8_t>(block).first(5), DrawMode::Xor));
}

}  // namespace
}  // namespace yulora
