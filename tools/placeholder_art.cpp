// Draws placeholder sprites for the picture files until the real art exists: every sprite at
// the size and count the scenes expect, plainly marked as a placeholder (a border, its
// number, and the picture's name where there is room), each one distinct from the others.
//
//   yulora_placeholders OUT_DIR [PICTURE...]    writes OUT_DIR/X03C/01.png, ...

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics/picture_file.h"
#include "platform/font8x8.h"

namespace {

using yulora::SpriteImage;

struct Size {
  int bytes, rows;
};

// Sprite sizes in bytes (four pixels each) by rows, in sprite order.
const std::map<std::string, std::vector<Size>>& pictures() {
  static const std::map<std::string, std::vector<Size>> p = {
      {"X01N", {{80, 11}, {3, 178}, {80, 11}, {3, 178}}},
      {"X02C", {{74, 178}, {8, 16}}},
      {"X03C",
       {{74, 178},
        {21, 63},
        {21, 63},
        {74, 176},
        {20, 40},
        {36, 56},
        {14, 40},
        {14, 40},
        {14, 40}}},
      {"X04C", {{74, 176}}},
      {"X05N",
       {{16, 32},
        {16, 32},
        {10, 40},
        {10, 40},
        {10, 50},
        {10, 50},
        {10, 50},
        {6, 40},
        {6, 40},
        {12, 40},
        {12, 40}}},
      {"X06C",
       {{74, 176},
        {20, 100},
        {6, 30},
        {10, 40},
        {10, 40},
        {10, 40},
        {10, 105},
        {8, 70},
        {10, 105},
        {32, 89},
        {20, 60},
        {16, 60}}},
      {"X07C",
       {{20, 40},
        {27, 86},
        {27, 86},
        {27, 86},
        {27, 86},
        {12, 40},
        {12, 30},
        {20, 30},
        {4, 8},
        {74, 176}}},
      {"X08C", {{24, 47}, {24, 23}, {24, 23}, {21, 102}, {21, 51}, {12, 30}}},
      {"X09C", {{14, 30}, {14, 30}, {30, 60}, {30, 60}}},
      {"X10C", {{40, 88}, {40, 88}, {40, 88}, {40, 88}, {40, 88}}},
      {"X11C", std::vector<Size>(29, {6, 30})},
  };
  return p;
}

struct Canvas {
  SpriteImage img;
  Canvas(int w, int h, int colour) : img{w, h, std::vector<std::uint8_t>(w * h, colour)} {}
  void set(int x, int y, int c) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.pixels[y * img.width + x] = c;
  }
  void box(int x1, int y1, int x2, int y2, int c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) set(x, y, c);
  }
  void frame(int inset, int c) {
    const int r = img.width - 1 - inset, b = img.height - 1 - inset;
    box(inset, inset, r, inset, c);
    box(inset, b, r, b, c);
    box(inset, inset, inset, b, c);
    box(r, inset, r, b, c);
  }
  // Text in the 8 x 8 font, each font pixel sx by sy.
  void text(int x, int y, const std::string& s, int c, int sx = 1, int sy = 1) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const auto& g = yulora::glyphFor(static_cast<unsigned char>(s[i]));
      for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 8; ++gx)
          if (g[gy] & (0x80 >> gx))
            box(x + (static_cast<int>(i) * 8 + gx) * sx, y + gy * sy,
                x + (static_cast<int>(i) * 8 + gx) * sx + sx - 1, y + gy * sy + sy - 1, c);
    }
  }
  int textWidth(const std::string& s, int sx = 1) const {
    return static_cast<int>(s.size()) * 8 * sx;
  }
};

// A marked placeholder: ground and number colours vary with the sprite number, so that two
// poses drawn in turn visibly alternate.
SpriteImage placeholder(const std::string& pic, int n, Size size, bool darkOnWhite) {
  const int w = 4 * size.bytes, h = size.rows;
  const int ground = darkOnWhite ? 3 : 1 + (n - 1) % 2;
  const int ink = darkOnWhite ? 0 : (n % 3 == 0 ? 0 : 3);
  Canvas c(w, h, ground);
  c.frame(0, darkOnWhite ? 0 : 3);
  if (w >= 8 && h >= 8) c.frame(2, darkOnWhite ? 0 : 3 - ground);
  // A stripe whose height counts the sprite number tells sprites apart at a glance.
  if (h > 12 && w > 12) c.box(4, h - 5, std::min(w - 5, 4 + 3 * n), h - 4, ink);
  const std::string num = std::to_string(n);
  int scale = 1;
  while (c.textWidth(num, scale + 1) + 8 <= w && 8 * (scale + 1) + 8 <= h && scale < 6) ++scale;
  if (c.textWidth(num, scale) <= w && 8 * scale <= h)
    c.text((w - c.textWidth(num, scale)) / 2, (h - 8 * scale) / 2, num, ink, scale, scale);
  if (w >= 8 * 13 && h >= 40) {
    c.text(6, 6, "PLACEHOLDER", ink);
    c.text(6, 16, pic + " " + num, ink);
  } else if (w >= 8 * 5 && h >= 24) {
    c.text(3, 3, pic, ink);
  }
  return c.img;
}

// The letters A-Z, a blank, an apostrophe and a dash, enlarged from the font, marked as
// placeholders by a thin coloured edge.
SpriteImage letter(int n) {
  Canvas c(24, 30, 0);
  if (n == 27) return c.img;
  const char ch = n <= 26 ? static_cast<char>('A' + n - 1) : (n == 28 ? '\'' : '-');
  c.frame(0, 1);
  c.text(4, 3, std::string(1, ch), 3, 2, 3);
  return c.img;
}

void writePicture(const std::filesystem::path& outDir, const std::string& pic) {
  const auto& sizes = pictures().at(pic);
  const std::filesystem::path dir = outDir / pic;
  std::filesystem::create_directories(dir);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const SpriteImage img =
        pic == "X11C" ? letter(n) : placeholder(pic, n, sizes[i], pic == "X10C");
    char name[32];
    std::snprintf(name, sizeof name, "%02d.png", n);
    yulora::writeSpritePng(img, dir / name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR [PICTURE...]\n", argv[0]);
    return 2;
  }
  try {
    std::vector<std::string> wanted(argv + 2, argv + argc);
    if (wanted.empty())
      for (const auto& [name, sizes] : pictures()) wanted.push_back(name);
    for (const std::string& pic : wanted) {
      if (!pictures().count(pic)) {
        std::fprintf(stderr, "%s: no picture %s\n", argv[0], pic.c_str());
        return 1;
      }
      writePicture(argv[1], pic);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
