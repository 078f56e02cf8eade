// A four-colour picture as a PNG in memory reads back as its own colours at every pixel,
// whoever compressed its rows and whatever its width against the four pixels of a byte.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/page/smallest_zlib.h"
#include "image/png_writer.h"

namespace yulora {
namespace {

std::vector<std::uint8_t> readRgb(const std::vector<std::uint8_t>& png, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  EXPECT_EQ(static_cast<int>(image.width), width);
  EXPECT_EQ(static_cast<int>(image.height), height);
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST(IndexedPng, EveryPixelReadsBackAsItsColour) {
  const Palette palette = {{{0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}}};
  const struct {
    const char* name;
    RowCompressor compress;
  } compressors[] = {{"libpng", {}}, {"the page's", smallestZlib}};
  for (const auto& by : compressors)
    for (const int width : {1, 7, 8, 320}) {
      SCOPED_TRACE(std::string(by.name) + ", " + std::to_string(width) + " wide");
      IndexedImage image{width, 5, {}};
      for (int i = 0; i < width * 5; ++i)
        image.pixels.push_back(static_cast<std::uint8_t>((i * 7 + i / 3) % 4));
      const std::vector<std::uint8_t> rgb =
          readRgb(indexedPngBytes(image, palette, by.compress), width, 5);
      ASSERT_EQ(rgb.size(), image.pixels.size() * 3);
      for (std::size_t i = 0; i < image.pixels.size(); ++i)
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(rgb[3 * i + k], palette[image.pixels[i]][k]) << "pixel " << i;
    }
}

}  // namespace
}  // namespace yulora
