// Bytes packed as a PNG's pixels come back whole from a PNG reader, whatever their length
// against the row and whoever compressed the rows (the page reads them as a picture where the
// browser cannot inflate).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/page/smallest_zlib.h"
#include "image/png_writer.h"

namespace yulora {
namespace {

struct Read {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
};

Read readGrey(const std::vector<std::uint8_t>& png) {
  Read r;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return r;
  EXPECT_EQ(image.format, PNG_FORMAT_GRAY) << "a grey picture, nothing to convert";
  image.format = PNG_FORMAT_GRAY;
  r.grey.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, r.grey.data(), 0, nullptr)) return {};
  r.width = static_cast<int>(image.width);
  r.height = static_cast<int>(image.height);
  return r;
}

TEST(BytesPng, TheBytesComeBackWholeAndTheLastRowIsPaddedWithZeros) {
  constexpr int kWidth = 16;
  struct Case {
    std::size_t length;
    int rows;
  };
  const struct {
    const char* name;
    RowCompressor compress;
  } compressors[] = {{"libpng", {}}, {"the page's", smallestZlib}};
  for (const auto& by : compressors)
    for (const Case c :
         {Case{0, 1}, Case{1, 1}, Case{15, 1}, Case{16, 1}, Case{17, 2}, Case{1000, 63}}) {
      SCOPED_TRACE(std::string(by.name) + " " + std::to_string(c.length));
      std::string bytes;
      for (std::size_t i = 0; i < c.length; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
      const Read r = readGrey(bytesPng(bytes, kWidth, by.compress));
      ASSERT_EQ(r.width, kWidth);
      ASSERT_EQ(r.height, c.rows);
      EXPECT_EQ(std::string(r.grey.begin(), r.grey.begin() + c.length), bytes);
      for (std::size_t i = c.length; i < r.grey.size(); ++i) EXPECT_EQ(r.grey[i], 0) << i;
    }
}

}  // namespace
}  // namespace yulora
