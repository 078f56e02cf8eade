// The window's picture made at its final size: crisp at whole multiples, even and true to
// each screen pixel's share at any other size.
#include "host/window/picture_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace yulora {
namespace {

using Screen = std::array<std::uint8_t, kScreenBytes>;

// Colour index of screen pixel (x, y), read from the interlaced memory with its own sums.
int colourAt(const Screen& screen, int x, int y) {
  const int byte = (y % 2) * 8192 + (y / 2) * 80 + x / 4;
  return (screen[byte] >> (6 - 2 * (x % 4))) & 3;
}

void setColour(Screen& screen, int x, int y, int colour) {
  const int byte = (y % 2) * 8192 + (y / 2) * 80 + x / 4;
  const int shift = 6 - 2 * (x % 4);
  screen[byte] = static_cast<std::uint8_t>((screen[byte] & ~(3 << shift)) | (colour << shift));
}

// A screen whose every pixel differs from its neighbours across and down.
Screen patterned() {
  Screen screen{};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) setColour(screen, x, y, (x * 7 + y * 3 + x / 5) & 3);
  return screen;
}

// Every byte distinct, so a mix that spills one channel into the next shows.
const PictureFit::Colours kColours{0x10203040u, 0xF0E0D0C0u, 0x0AFF05A0u, 0xFF00FF00u};

struct Drawn {
  int width, height, pitchPixels;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * pitchPixels + x]; }
};

Drawn draw(const Screen& screen, int width, int height, int pad = 0) {
  Drawn d{width, height, width + pad, {}};
  d.pixels.assign(std::size_t(d.pitchPixels) * height, 0xDEADBEEFu);
  PictureFit fit(width, height);
  fit.draw(screen, kColours, d.pixels.data(), d.pitchPixels * 4);
  return d;
}

TEST(PictureFit, AtWholeMultiplesEveryPixelIsItsScreenPixelsColour) {
  const Screen screen = patterned();
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{320, 200}, Case{640, 400}, Case{960, 600}, Case{960, 200}}) {
    const Drawn d = draw(screen, c.width, c.height);
    const int kx = c.width / kScreenWidth, ky = c.height / kScreenHeight;
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        wrong += d.at(x, y) != kColours[colourAt(screen, x / kx, y / ky)];
    EXPECT_EQ(wrong, 0) << c.width << "x" << c.height;
  }
}

// At 4:3 sizes the rows are not whole multiples: a screen row keeps its own picture rows
// plus at most one mixed row at each edge, and the runs differ by one row at most.
TEST(PictureFit, AtOtherSizesPixelsStayEvenWithOneMixedLineAtAnEdge) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{640, 480}, Case{960, 720}, Case{1440, 1080}, Case{1000, 750}}) {
    const PictureFit fit(c.width, c.height);
    for (const auto* covers : {&fit.across(), &fit.down()}) {
      const int screenSize = covers == &fit.across() ? kScreenWidth : kScreenHeight;
      std::vector<int> whole(screenSize, 0), mixed(screenSize, 0);
      int last = 0;
      for (const auto& cover : *covers) {
        EXPECT_GE(cover.first, last);
        last = cover.first;
        ASSERT_LT(cover.first, screenSize);
        (cover.share == 256 ? whole : mixed)[cover.first]++;
      }
      const auto [low, high] = std::minmax_element(whole.begin(), whole.end());
      EXPECT_LE(*high - *low, 1) << c.width << "x" << c.height;
      for (int m : mixed) EXPECT_LE(m, 1) << c.width << "x" << c.height;
    }
  }
}

// However the picture is sized, each screen pixel covers its share of it: a single bright
// pixel anywhere, the last ones too, sums to its area in every channel.
TEST(PictureFit, EachScreenPixelKeepsItsShareOfThePicture) {
  const PictureFit::Colours colours{0x00000000u, 0xFFFFFFFFu, 0, 0};
  struct Case {
    int width, height, x, y;
  };
  const Case cases[] = {{640, 480, 0, 0},     {640, 480, 1, 1},       {960, 720, 157, 83},
                        {960, 720, 319, 199}, {1000, 750, 200, 100},  {1000, 750, 319, 0}};
  for (const Case& c : cases) {
    Screen screen{};
    setColour(screen, c.x, c.y, 1);
    std::vector<std::uint32_t> pixels(std::size_t(c.width) * c.height);
    PictureFit fit(c.width, c.height);
    fit.draw(screen, colours, pixels.data(), c.width * 4);
    double sums[4] = {};
    for (std::uint32_t p : pixels)
      for (int b = 0; b < 4; ++b) sums[b] += (p >> (8 * b)) & 0xFF;
    const double area = 255.0 * c.width / kScreenWidth * c.height / kScreenHeight;
    for (int b = 0; b < 4; ++b)
      EXPECT_NEAR(sums[b], area, area * 0.03 + 8)
          << c.width << "x" << c.height << " pixel " << c.x << "," << c.y << " byte " << b;
  }
}

// A mixed pixel lies between its two colours in every channel, whatever the order of them.
TEST(PictureFit, AMixedPixelLiesBetweenItsColoursInEveryChannel) {
  const Screen screen = patterned();
  const Drawn d = draw(screen, 1000, 750);
  const PictureFit fit(1000, 750);
  int checked = 0;
  for (int y = 0; y < d.height; y += 7) {
    const auto down = fit.down()[y];
    if (down.share != 256) continue;
    for (int x = 0; x < d.width; ++x) {
      const auto across = fit.across()[x];
      if (across.share == 256) continue;
      const std::uint32_t a = kColours[colourAt(screen, across.first, down.first)];
      const std::uint32_t b = kColours[colourAt(screen, across.first + 1, down.first)];
      for (int byte = 0; byte < 4; ++byte) {
        const int ca = (a >> (8 * byte)) & 0xFF, cb = (b >> (8 * byte)) & 0xFF;
        const int got = (d.at(x, y) >> (8 * byte)) & 0xFF;
        EXPECT_GE(got, std::min(ca, cb) - 1);
        EXPECT_LE(got, std::max(ca, cb) + 1);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

// The window's rows can be longer than the picture: what lies beyond it is not touched.
TEST(PictureFit, LeavesTheRowsPastThePictureAlone) {
  const Drawn d = draw(patterned(), 640, 480, 13);
  int touched = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = d.width; x < d.pitchPixels; ++x) touched += d.at(x, y) != 0xDEADBEEFu;
  EXPECT_EQ(touched, 0);
}

}  // namespace
}  // namespace yulora
