/*
 * Checks how packed picture bytes become sprite data, first in plain buffers and then through
 * files on a test disk. The expander reads a two-byte length N, high byte first, and then runs: a
 * control below 0x80 copies that many literals, a higher one repeats the next byte by its low
 * seven bits. HSLOAD reads a file up to a limit and reports how that ended. LoadPicture works on a
 * state that outlives a load, so the later tests load twice to see which old bytes survive.
 */
#include "graphics/picture_loader.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace yulora {
namespace {

std::vector<std::uint8_t> bytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

std::string asString(const std::vector<std::uint8_t>& v) {
  return {v.begin(), v.end()};
}

TEST(ExpandPicture, RunsLiteralsAndTheirBounds) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> expect;  // the bytes written from the start of the buffer
  };
  // N counts the bytes after the length word, controls included. In the first case 2, 0xAA, 0xBB,
  // 0x83, 0 make N = 5: two literals, then 0x83 & 0x7F = 3 zeros.
  const Case cases[] = {
      {"the worked example", bytes({0, 5, 2, 0xAA, 0xBB, 0x83, 0}), bytes({0xAA, 0xBB, 0, 0, 0})},
      {"N = 0 writes nothing", bytes({0, 0, 3, 1, 2, 3}), {}},
      {"control 0 and 128 write nothing", bytes({0, 5, 0, 0x80, 0x77, 1, 9}), bytes({9})},
      {"bytes after the stream are ignored", bytes({0, 2, 0x82, 7, 1, 5, 5}), bytes({7, 7})},
      {"a literal cut by N copies what N covers", bytes({0, 3, 5, 1, 2, 3, 4, 5}), bytes({1, 2})},
      {"a repeat whose byte lies past N is dropped", bytes({0, 3, 1, 6, 0x84, 9}), bytes({6})},
      {"a stream longer than the file stops at its end", bytes({0x40, 0, 4, 1, 2}), bytes({1, 2})},
  };
  for (const Case& c : cases) {
    PictureState p;
    // 0xEE occurs in no expected output, so a byte written past the end shows, even where no
    // output is expected.
    p.SpriteBuffer.fill(0xEE);
    std::copy(c.file.begin(), c.file.end(), p.PackedBuffer.begin());
    p.PackedBytes = c.file.size();
    ExpandPicture(p);
    std::vector<std::uint8_t> got(p.SpriteBuffer.begin(), p.SpriteBuffer.begin() + c.expect.size());
    EXPECT_EQ(got, c.expect) << c.what;
    EXPECT_EQ(p.SpriteBuffer[c.expect.size()], 0xEE) << c.what << ": byte after the output";
  }
}

TEST(ExpandPicture, StopsAtTheEndOfTheSpriteBuffer) {
  PictureState p;
  // 300 repeats of 127 bytes: 38100 bytes asked for, past the 34002 the buffer holds.
  std::vector<std::uint8_t> file{0, 0};
  for (int i = 0; i < 300; ++i) file.insert(file.end(), {0xFF, 0x5A});
  // 600 stream bytes are 0x0258, stored as 0x02 and 0x58. 267 whole runs give 33909 bytes, so the
  // 268th must be cut after 93.
  file[0] = static_cast<std::uint8_t>((file.size() - 2) >> 8);
  file[1] = static_cast<std::uint8_t>((file.size() - 2) & 0xFF);
  std::copy(file.begin(), file.end(), p.PackedBuffer.begin());
  p.PackedBytes = file.size();
  // The 16 spare bytes lie outside the span handed over, so an overrun would turn the first of
  // them from 0 to 0x5A.
  std::vector<std::uint8_t> out(kSpriteBufferBytes + 16, 0);
  EXPECT_EQ(
      expandRunLength(p.PackedBuffer, p.PackedBytes, std::span(out).first(kSpriteBufferBytes)),
      static_cast<std::size_t>(kSpriteBufferBytes));
  EXPECT_EQ(out[kSpriteBufferBytes - 1], 0x5A);
  EXPECT_EQ(out[kSpriteBufferBytes], 0);
}

TEST(Hsload, StatusesAndLimits) {
  testing::TestMachine t;
  t.disk.write("TEN.BIN", std::string(10, 'x'));
  std::array<std::uint8_t, 20> dest{};
  std::size_t got = 0;
  EXPECT_EQ(HSLOAD(t.machine->files(), "TEN.BIN", 20, dest, &got), 0);
  EXPECT_EQ(got, 10u);
  // Status 0 means the file ended before the limit. Filling the limit gives 8, so a file of just
  // that size is reported like a longer one.
  EXPECT_EQ(HSLOAD(t.machine->files(), "TEN.BIN", 10, dest, &got), 8) << "exactly the limit";
  dest.fill(0);
  EXPECT_EQ(HSLOAD(t.machine->files(), "TEN.BIN", 4, dest, &got), 8) << "longer than the limit";
  EXPECT_EQ(dest[3], 'x');
  EXPECT_EQ(dest[4], 0);
  EXPECT_EQ(HSLOAD(t.machine->files(), "TEN.BIN", 0, dest, &got), 0) << "limit 0 is 65520";
  EXPECT_EQ(got, 10u);
  dest.fill(7);
  EXPECT_EQ(HSLOAD(t.machine->files(), "NONE.HSL", 20, dest, &got), 2);
  EXPECT_EQ(dest[0], 7) << "a failed open leaves the destination alone";
}

class LoadPictureTest : public ::testing::Test {
 protected:
  testing::TestMachine t;
  ShowState& s = *t.state;
  void load(const std::string& name, bool compressed) {
    LoadPicture(t.machine->files(), s.picture, name, compressed);
  }
};

TEST_F(LoadPictureTest, ShorterUncompressedFileKeepsTheOldBytesBeyondIt) {
  t.disk.write("A01N.HSL", std::string(100, '\x11'));
  t.disk.write("B01N.HSL", std::string(40, '\x22'));
  load("A01N.HSL", false);
  load("B01N.HSL", false);
  EXPECT_EQ(s.picture.SpriteBuffer[39], 0x22);
  EXPECT_EQ(s.picture.SpriteBuffer[40], 0x11);
  EXPECT_EQ(s.picture.SpriteBuffer[100], 0);
  load("MISSING.HSL", false);
  EXPECT_EQ(s.picture.SpriteBuffer[0], 0x22) << "a missing file changes nothing";
}

TEST_F(LoadPictureTest, AFailedCompressedLoadExpandsTheOldFileAgain) {
  t.disk.write("A02C.HSL", asString(bytes({0, 2, 0x83, 0x44})));
  load("A02C.HSL", true);
  EXPECT_EQ(s.picture.SpriteBuffer[2], 0x44);
  // Spoil the sprite buffer, then fail to load another compressed file.
  s.picture.SpriteBuffer.fill(0);
  // The failed load leaves the packed bytes of A02C and their count in place, and expansion runs
  // all the same: 0x83 puts 0x44 at indexes 0 to 2.
  load("NONE.HSL", true);
  EXPECT_EQ(s.picture.SpriteBuffer[0], 0x44);
  EXPECT_EQ(s.picture.SpriteBuffer[2], 0x44);
  EXPECT_EQ(s.picture.SpriteBuffer[3], 0);
}

TEST_F(LoadPictureTest, ExpansionNeverReadsPastTheBytesOfTheLastFile) {
  // The first file leaves a long stream in the packed buffer; the second, shorter one claims
  // a length that would reach into it.
  std::vector<std::uint8_t> first{0, 6, 5, 1, 2, 3, 4, 5};
  t.disk.write("A03C.HSL", asString(first));
  load("A03C.HSL", true);
  // Loaded over the first file, these four bytes leave 2, 3, 4, 5 behind them. Read as stream, the
  // 2 would start a literal run and put 3 at index 2; the count of loaded bytes has to stop that.
  t.disk.write("B03C.HSL", asString(bytes({0, 6, 0x82, 9})));
  s.picture.SpriteBuffer.fill(0);
  load("B03C.HSL", true);
  EXPECT_EQ(s.picture.SpriteBuffer[0], 9);
  EXPECT_EQ(s.picture.SpriteBuffer[1], 9);
  EXPECT_EQ(s.picture.SpriteBuffer[2], 0) << "the old stream's bytes are not expanded";
}

}  // namespace
}  // namespace yulora
