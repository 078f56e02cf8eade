// Draws the program's icon at one size from a sprite of the show: the lit tree with its star,
// in the show's colours on a dark rounded square. Small sizes average the sprite's pixels so
// the tree stays a tree.
//
//   yulora_icon SPRITE.png SIZE OUT.png [FIRST_ROW]
//
// FIRST_ROW leaves out the sprite's rows above it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/picture_file.h"
#include "image/png_writer.h"
#include "machine/palette.h"

namespace {

using yulora::SpriteImage;

// A screen pixel is shown 1.2 times as tall as it is wide (320 x 200 on a 4:3 screen).
constexpr double kPixelAspect = 1.2;
constexpr int kSamples = 8;  // per side of an icon pixel

struct Box {
  int x0, y0, x1, y1;  // x1, y1 past the end
};

// The part of the sprite from firstRow down that is not background.
Box drawnPart(const SpriteImage& s, int firstRow) {
  Box b{s.width, s.height, 0, 0};
  for (int y = firstRow; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.pixels[static_cast<std::size_t>(y) * s.width + x] != 0) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  if (b.x1 <= b.x0) throw std::runtime_error("the sprite is empty");
  return b;
}

// Whether an icon point lies inside the rounded square.
bool insideBackdrop(double x, double y, int size) {
  const double r = size * 0.18;
  const double cx = std::clamp(x, r, size - r);
  const double cy = std::clamp(y, r, size - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::vector<std::uint8_t> drawIcon(const SpriteImage& s, int size, int firstRow) {
  const Box b = drawnPart(s, firstRow);
  const double w = b.x1 - b.x0;
  const double h = (b.y1 - b.y0) * kPixelAspect;
  const double inner = size * 0.86;
  const double scale = std::min(inner / w, inner / h);
  const double left = (size - w * scale) / 2;
  const double top = (size - h * scale) / 2;
  const yulora::Palette& pal = yulora::kNormalPalette;

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::array<double, 3> sum{};
      int covered = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i) {
          const double px = x + (i + 0.5) / kSamples;
          const double py = y + (j + 0.5) / kSamples;
          if (!insideBackdrop(px, py, size)) continue;
          ++covered;
          const int sx = b.x0 + static_cast<int>(std::floor((px - left) / scale));
          const int sy = b.y0 + static_cast<int>(std::floor((py - top) / (scale * kPixelAspect)));
          int colour = 0;
          if (sx >= b.x0 && sx < b.x1 && sy >= b.y0 && sy < b.y1)
            colour = s.pixels[static_cast<std::size_t>(sy) * s.width + sx];
          for (int c = 0; c < 3; ++c) sum[c] += pal[colour][c];
        }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] = covered ? static_cast<std::uint8_t>(std::lround(sum[c] / covered)) : 0;
      out[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: yulora_icon SPRITE.png SIZE OUT.png [FIRST_ROW]\n");
    return 2;
  }
  try {
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) throw std::runtime_error("the size runs from 8 to 1024");
    const int firstRow = argc == 5 ? std::atoi(argv[4]) : 0;
    yulora::writeRgbaPng({size, size, drawIcon(yulora::readSpritePng(argv[1]), size, firstRow)},
                         argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yulora_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
