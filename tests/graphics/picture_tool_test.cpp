/*
 * Runs the built program's pack, unpack and info commands as child processes and checks their exit
 * codes, messages and files. Sprites go out as numbered PNGs, become picture files, and come back
 * for comparison pixel by pixel or byte by byte. A picture written by hand gives the format a
 * witness that does not depend on the packer, and it is also loaded and drawn on the test machine
 * to check the screen bytes. The last test reads the finished pictures from the disk folder beside
 * the program, so that folder must be built first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "graphics/picture_file.h"
#include "graphics/picture_loader.h"
#include "graphics/sprites.h"
#include "image/png_writer.h"
#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int code;
  std::string output;
};

// The arguments as a shell reads them.
ToolRun yulora(const std::string& args) {
  // Callers join paths with spaces and no quotes, so the names used in these tests must contain no
  // space.
  const testing::Finished f = testing::runToEnd(
      testing::shellCommand(std::string(YULORA_BINARY) + " " + args), std::chrono::minutes(1));
  return {f.exitCode, f.output};
}

// Bytes are appended one at a time so that zeros stay in the string; building it from a plain C
// literal would end it at the first zero.
std::string bytesOf(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

// A picture file made by hand, byte by byte, as another program might write it: two sprites
// with the directory in front and the second sprite's block first.
//   sprite 1: 2 bytes x 3 rows, at word 5 (byte 10)
//   sprite 2: 1 byte x 2 rows, at word 2 (byte 4)
const std::string kHandMade = bytesOf({
    0x05, 0x00, 0x02, 0x00,  // directory: sprite 1 at word 5, sprite 2 at word 2
    0x08, 0x00, 0x02, 0x00,  // sprite 2: 8 bits wide, 2 rows
    0x1B, 0xE4,              //   rows: 0 1 2 3 / 3 2 1 0
    0x10, 0x00, 0x03, 0x00,  // sprite 1: 16 bits wide, 3 rows
    0x00, 0xFF,              //   0 0 0 0 3 3 3 3
    0x55, 0xAA,              //   1 1 1 1 2 2 2 2
    0xC3, 0x3C,              //   3 0 0 3 0 3 3 0
});

// One entry per pixel, not per packed byte. The braces hold two pointers, which cannot become
// bytes, so the vector copies the range between them.
std::vector<std::uint8_t> pixelsOf(std::initializer_list<int> v) {
  return {v.begin(), v.end()};
}

TEST(PictureTool, AFileFromAnotherWriterUnpacksToItsPixelsAndDrawsAtItsBytes) {
  testing::TempDir dir;
  // The same picture compressed by hand: one literal run of the whole image.
  std::string packed =
      bytesOf({0x00, static_cast<int>(kHandMade.size() + 1), static_cast<int>(kHandMade.size())}) +
      kHandMade + "trailing";
  // The letter before the dot tells the two forms apart: N for plain, C for compressed.
  dir.write("HANN.HSL", kHandMade);
  dir.write("HANC.HSL", packed);
  for (const char* name : {"HANN.HSL", "HANC.HSL"}) {
    const fs::path out = dir / (std::string(name) + ".out");
    const ToolRun r = yulora("unpack " + (dir / name).string() + " " + out.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const SpriteImage s1 = readSpritePng(out / "01.png");
    const SpriteImage s2 = readSpritePng(out / "02.png");
    // The directory has two entries although the first points to byte 10. Taking that entry as the
    // directory's end would give 10 / 2 = 5 sprites; the lowest block, at byte 4, gives the right
    // 2.
    EXPECT_FALSE(fs::exists(out / "03.png"));
    EXPECT_EQ(s1.width, 8);
    EXPECT_EQ(s1.height, 3);
    EXPECT_EQ(s1.pixels,
              pixelsOf({0, 0, 0, 0, 3, 3, 3, 3, 1, 1, 1, 1, 2, 2, 2, 2, 3, 0, 0, 3, 0, 3, 3, 0}));
    EXPECT_EQ(s2.width, 4);
    // The leftmost pixel sits in the top two bits: 0x1B is 00 01 10 11, so 0 1 2 3.
    EXPECT_EQ(s2.pixels, pixelsOf({0, 1, 2, 3, 3, 2, 1, 0}));
  }

  // Loaded by the program and drawn at (col, row) = (10, 21), (76, 50): bytes as laid out.
  testing::TestMachine t;
  // The machine reads from its own disk folder, so the file is written there as well.
  t.disk.write("HANC.HSL", packed);
  ShowState& s = *t.state;
  LoadPicture(t.machine->files(), s.picture, "HANC.HSL", true);
  s.sprites.SpriteTable[1] = {10, 21};
  s.sprites.SpriteTable[2] = {76, 50};
  for (int n : {1, 2}) DrawSprite(*t.machine, s.picture, n, s.sprites.SpriteTable[n]);
  const auto& b = t.machine->screen().bytes();
  const int first = 8192 + 10 * 80 + 10;  // row 21 is odd: row 10 of the odd half
  EXPECT_EQ(b[first], 0x00);
  EXPECT_EQ(b[first + 1], 0xFF);
  EXPECT_EQ(b[11 * 80 + 10], 0x55);  // row 22: even half
  EXPECT_EQ(b[11 * 80 + 11], 0xAA);
  // Row 23, the sprite's last: the odd half starts at 8192, and 23 / 2 = 11 rows of 80 bytes come
  // before it.
  EXPECT_EQ(b[8192 + 11 * 80 + 10], 0xC3);
  EXPECT_EQ(b[8192 + 11 * 80 + 11], 0x3C);
  EXPECT_EQ(b[25 * 80 + 76], 0x1B);
  EXPECT_EQ(b[8192 + 25 * 80 + 76], 0xE4);
  EXPECT_EQ(b[25 * 80 + 77], 0x00) << "nothing right of the sprite";
}

TEST(PictureTool, PackAndUnpackRoundTrip) {
  testing::TempDir dir;
  std::vector<SpriteImage> sprites;
  // 12 x 5 takes 3 * 5 = 15 bytes and 4 x 1 takes one. Both are odd, so the next block needs a
  // filler byte to start on a word, the unit the directory counts in.
  for (auto [w, h] : {std::pair{8, 3}, {12, 5}, {4, 1}, {296, 7}}) {
    SpriteImage s{w, h, {}};
    // The first 20 pixels change at every step and the later ones come in stretches of up to 37,
    // so the compressor meets both unlike and repeated bytes.
    for (int i = 0; i < w * h; ++i)
      s.pixels.push_back(static_cast<std::uint8_t>((i / 37 + (i < 20 ? i : 0)) % 4));
    sprites.push_back(s);
  }
  fs::create_directories(dir / "src");
  for (std::size_t i = 0; i < sprites.size(); ++i)
    writeSpritePng(sprites[i], dir / "src" / ("0" + std::to_string(i + 1) + ".png"));

  for (const char* name : {"TSTN.HSL", "TSTC.HSL"}) {
    const std::string file = (dir / name).string();
    ASSERT_EQ(yulora("pack " + (dir / "src").string() + " " + file).code, 0);
    const fs::path out = dir / (std::string(name) + ".out");
    ASSERT_EQ(yulora("unpack " + file + " " + out.string()).code, 0);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      const SpriteImage back = readSpritePng(out / ("0" + std::to_string(i + 1) + ".png"));
      EXPECT_EQ(back.width, sprites[i].width);
      EXPECT_EQ(back.pixels, sprites[i].pixels) << name << " sprite " << i + 1;
    }
    // name[3] is the N or C, so the second packing takes the same form as the first: TSTC.HSL is
    // compared with AGAC.HSL.
    const std::string again = (dir / (std::string("AGA") + name[3] + ".HSL")).string();
    ASSERT_EQ(yulora("pack " + out.string() + " " + again).code, 0);
    EXPECT_EQ(dir.read(name), dir.read(fs::path(again).filename().string())) << name;
  }
  EXPECT_LT(dir.read("TSTC.HSL").size(), dir.read("TSTN.HSL").size());
  const ToolRun info = yulora("info " + (dir / "TSTC.HSL").string());
  EXPECT_EQ(info.code, 0);
  EXPECT_NE(info.output.find("4 sprites"), std::string::npos) << info.output;
  // 296 pixels at four to a byte are 74 bytes.
  EXPECT_NE(info.output.find("74 bytes x   7 rows"), std::string::npos) << info.output;
}

TEST(PictureTool, RefusalsSayWhatAndByHowMuch) {
  testing::TempDir dir;
  // Called while the case table is being built, so the source folders exist before the first
  // command runs. The single leading zero in the names suits up to nine sprites.
  auto folder = [&](const std::string& name, std::vector<SpriteImage> sprites) {
    fs::create_directories(dir / name);
    for (std::size_t i = 0; i < sprites.size(); ++i)
      writeSpritePng(sprites[i], dir / name / ("0" + std::to_string(i + 1) + ".png"));
    return (dir / name).string();
  };
  auto flat = [](int w, int h) { return SpriteImage{w, h, std::vector<std::uint8_t>(w * h, 1)}; };
  // Plain size is 74 * 270 + 4 for the block header + 2 for the directory = 19986 bytes. That is
  // well under 34002, but leaves just 16 bytes below 20002 for what compression adds to data
  // without repeats.
  SpriteImage noisy{296, 270, {}};
  unsigned seed = 1;
  for (int i = 0; i < 296 * 270; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Bits 16 and 17 are used because the lowest two bits of this generator repeat every four
    // steps, which would compress well.
    noisy.pixels.push_back(static_cast<std::uint8_t>((seed >> 16) & 3));
  }
  struct Case {
    std::string args;
    std::string says;
  };
  // The second case adds up as 4 for the directory, 4 + 74 * 400 and 4 + 74 * 60: 34052 bytes, 50
  // over.
  const Case cases[] = {
      {"pack " + folder("odd", {flat(8, 2), flat(13, 2)}) + " " + (dir / "ODDN.HSL").string(),
       "width 13 pixels is not a multiple of 4 (1 over 12, or 3 short of 16)"},
      {"pack " + folder("big", {flat(296, 400), flat(296, 60)}) + " " + (dir / "BIGN.HSL").string(),
       "expand to 34052 bytes, 50 bytes past the limit of 34002"},
      {"pack " + folder("noisy", {noisy}) + " " + (dir / "NOIC.HSL").string(),
       "bytes past the limit of 20002"},
      {"unpack " + (dir / "NONC.HSL").string() + " " + (dir / "x").string(), "cannot open"},
  };
  for (const Case& c : cases) {
    const ToolRun r = yulora(c.args);
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // A refused pack must not leave a picture file behind.
  EXPECT_FALSE(fs::exists(dir / "BIGN.HSL"));
  // The same noisy sprite fits uncompressed.
  EXPECT_EQ(yulora("pack " + (dir / "noisy").string() + " " + (dir / "NOIN.HSL").string()).code, 0);
}

TEST(PictureTool, AColourOutsideThePaletteNamesTheFileAndPixel) {
  testing::TempDir dir;
  fs::create_directories(dir / "src");
  IndexedImage img{4, 2, std::vector<std::uint8_t>(8, 0)};
  // Index 6 in a row of four is x = 2, y = 1, counted from zero. No other pixel uses colour 2, so
  // the message can name just this one.
  img.pixels[6] = 2;
  Palette odd = kNormalPalette;
  odd[2] = {0x12, 0x34, 0x56};
  writeIndexedPng(img, odd, (dir / "src" / "01.png").string());
  const ToolRun r = yulora("pack " + (dir / "src").string() + " " + (dir / "ANYN.HSL").string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("01.png: pixel (2, 1) is #123456"), std::string::npos) << r.output;
}

// Sprites are drawn by their place in the directory, so closing the gap would silently turn sprite
// 3 into sprite 2.
TEST(PictureTool, AGapInTheSpriteNumbersIsRefused) {
  testing::TempDir dir;
  fs::create_directories(dir / "src");
  const SpriteImage s{4, 1, {0, 1, 2, 3}};
  writeSpritePng(s, dir / "src" / "01.png");
  writeSpritePng(s, dir / "src" / "03.png");
  const ToolRun r = yulora("pack " + (dir / "src").string() + " " + (dir / "GAPN.HSL").string());
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.output.find("02.png is missing"), std::string::npos) << r.output;
}

TEST(ProgramDisk, HoldsElevenPicturesWithTheirSpriteCounts) {
  const fs::path disk = fs::path(YULORA_BINARY).parent_path() / "disk";
  const std::pair<const char*, int> counts[] = {
      {"X01N", 4},  {"X02C", 2}, {"X03C", 9}, {"X04C", 1}, {"X05N", 11}, {"X06C", 12},
      {"X07C", 10}, {"X08C", 6}, {"X09C", 4}, {"X10C", 5}, {"X11C", 54}};
  for (auto [name, count] : counts) {
    const fs::path file = disk / (std::string(name) + ".HSL");
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The file carries no mark that is consulted here; its name decides whether it is expanded
    // first.
    const auto expanded = nameSaysCompressed(file) ? expandPictureFile(bytes) : bytes;
    const auto sprites = readSpriteSet(expanded);
    EXPECT_EQ(static_cast<int>(sprites.size()), count) << name;
    if (std::string(name) == "X03C") {
      // Indexes count from zero and sprite numbers from one: sprites[3] is sprite 4.
      EXPECT_EQ(sprites[0].width, 296);
      EXPECT_GE(sprites[0].height, 176);
      EXPECT_EQ(sprites[3].height, 176);
    }
    if (std::string(name) == "X06C") {
      EXPECT_EQ(sprites[9].width, 32 * 4) << "ends at column 76";
    }
    if (std::string(name) == "X11C") {
      // Letters stand 6 bytes apart and lines 30 rows apart, accented capitals too.
      for (const SpriteImage& letter : sprites) {
        // 6 bytes * 4 pixels = 24; a wider letter would reach into the next one's place.
        EXPECT_LE(letter.width, 24);
        EXPECT_LE(letter.height, 30);
      }
    }
  }
}

}  // namespace
}  // namespace yulora
