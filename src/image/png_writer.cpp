/*
 * Encodes screens, index images, raw bytes and RGBA images as PNG data, through two routes.
 * makePng drives libpng's low-level writer into a vector and serves paletted, grey and RGBA
 * images; it also frames image data that a RowCompressor has already compressed. The uncompressed
 * call of indexedPngBytes uses libpng's simplified png_image interface instead. Functions that
 * write a file build the whole PNG in memory first and then hand it to replaceFile.
 */
#include "image/png_writer.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "system/replaced_files.h"

namespace yulora {

// Copies the screen at its own size, one byte a pixel, so pixel (x, y) lands at y * kScreenWidth +
// x, the layout the encoders below expect.
IndexedImage screenImage(const ScreenMemory& screen) {
  IndexedImage img{kScreenWidth, kScreenHeight, {}};
  img.pixels.resize(kScreenWidth * kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      img.pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(screen.pixel(x, y));
  return img;
}

namespace {

// libpng hands over its output in pieces; the I/O pointer is the vector that makePng registered
// with png_set_write_fn, and each piece goes at its end.
void appendTo(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// An empty function rather than null, because libpng replaces a null flush with its own stdio one,
// which would take the vector for a FILE.
void noFlush(png_structp) {}

// One PNG in memory: the header as colourType, what `describe` adds to it, then
// `bytesPerRow` bytes of each row from `pixels`, or the image data as `compressed` holds it.
template <class Describe>
std::vector<std::uint8_t> makePng(int width, int height, int colourType, int bytesPerRow,
                                  const std::uint8_t* pixels, Describe&& describe,
                                  const std::vector<std::uint8_t>* compressed = nullptr,
                                  int bitDepth = 8) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so its
  // errors in the calls below end up here and become an exception. The null tests must come first,
  // since png_jmpbuf needs a valid structure.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot make a PNG of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  }
  png_set_write_fn(png, &out, appendTo, noFlush);
  png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Palette, resolution and compression settings have to be in place before png_write_info, which
  // writes the chunks that precede the image data.
  describe(png, info);
  png_write_info(png, info);
  if (compressed) {
    // png_write_chunk adds the length and checksum but does not compress, so the data must already
    // be a complete zlib stream. IEND is written by hand too, as png_write_end would fail: libpng
    // has written no image data of its own here.
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), compressed->data(),
                    compressed->size());
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return out;
  }
  // The row offset is computed as size_t, so a large picture does not overflow int.
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * bytesPerRow));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// png_set_PLTE copies the entries, so the local array may go out of scope before the header is
// written.
void setPalette(png_structp png, png_infop info, const Palette& palette) {
  png_color colours[4];
  for (int i = 0; i < 4; ++i) colours[i] = {palette[i][0], palette[i][1], palette[i][2]};
  png_set_PLTE(png, info, colours, 4);
}

}  // namespace

std::vector<std::uint8_t> indexedPng(const IndexedImage& image, const Palette& palette,
                                     int dotsPerInch) {
  // At the default depth of 8 bits a row is exactly image.width bytes, so the index bytes go to
  // libpng as they are. The pixels vector must hold width * height of them.
  return makePng(image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.width,
                 image.pixels.data(), [&](png_structp png, png_infop info) {
                   setPalette(png, info, palette);
                   if (dotsPerInch > 0) {
                     // PNG stores resolution in whole pixels per metre, and an inch is 0.0254 m;
                     // adding 0.5 rounds to the nearest. 300 dots per inch give 11811.02, stored
                     // as 11811.
                     const auto perMetre = static_cast<png_uint_32>(dotsPerInch / 0.0254 + 0.5);
                     png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
                   }
                 });
}

std::vector<std::uint8_t> bytesPng(std::string_view bytes, int width,
                                   const RowCompressor& compress) {
  // Rounds up to whole rows: 10 bytes at width 4 make (10 + 3) / 4 = 3 rows. Empty input still
  // gets one row of zeros, because a PNG cannot have height 0. The width must be positive.
  const std::size_t rows = std::max<std::size_t>(1, (bytes.size() + width - 1) / width);
  if (compress) {
    // The rows as the image data holds them, compressed by the caller; libpng frames them.
    std::vector<std::uint8_t> filtered(rows * (width + 1), 0);
    // Each row takes width + 1 bytes, and its first stays 0, the filter type "none". At width 4,
    // byte 5 goes to 1 * 5 + 1 + 1 = 7, the second pixel of the second row.
    for (std::size_t i = 0; i < bytes.size(); ++i)
      filtered[i / width * (width + 1) + 1 + i % width] = static_cast<std::uint8_t>(bytes[i]);
    const std::vector<std::uint8_t> data = compress(filtered);
    return makePng(
        width, static_cast<int>(rows), PNG_COLOR_TYPE_GRAY, width, nullptr,
        [](png_structp, png_infop) {}, &data);
  }
  std::vector<std::uint8_t> pixels(rows * width, 0);
  std::copy(bytes.begin(), bytes.end(), pixels.begin());
  return makePng(width, static_cast<int>(rows), PNG_COLOR_TYPE_GRAY, width, pixels.data(),
                 [](png_structp png, png_infop) {
                   // Without this libpng may pick another filter for a row, and the compressed
                   // rows would no longer contain the plain bytes.
                   png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
                   png_set_compression_level(png, 9);
                   png_set_compression_mem_level(png, 9);
                   // One compressed piece, as small as can be.
                   png_set_compression_buffer_size(png, 1u << 20);
                 });
}

std::vector<std::uint8_t> screenPng(const ScreenMemory& screen, const Palette& palette) {
  return indexedPng(screenImage(screen), palette);
}

void writeIndexedPng(const IndexedImage& image, const Palette& palette, const std::string& path,
                     int dotsPerInch) {
  replaceFile(path, indexedPng(image, palette, dotsPerInch));
}

std::vector<std::uint8_t> indexedPngBytes(const IndexedImage& image, const Palette& palette,
                                          const RowCompressor& compress) {
  if (compress) {
    // Four pixels to a byte, the leftmost in the highest bits, each row unfiltered.
    const int bytesPerRow = (image.width + 3) / 4;
    // Starting from zeros matters twice: the filter byte of each row stays 0, and the |= below
    // needs empty bits to fill.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(image.height) * (bytesPerRow + 1), 0);
    // The shift runs 6, 4, 2, 0 across a byte, so pixels 0, 1, 2, 3 pack to 0x1B. The mask keeps a
    // larger index from spilling into its neighbours. At width 5 a row has two pixel bytes, the
    // second using only its top two bits.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        rows[static_cast<std::size_t>(y) * (bytesPerRow + 1) + 1 + x / 4] |=
            static_cast<std::uint8_t>(
                (image.pixels[static_cast<std::size_t>(y) * image.width + x] & 3)
                << (6 - 2 * (x % 4)));
    const std::vector<std::uint8_t> data = compress(rows);
    return makePng(
        image.width, image.height, PNG_COLOR_TYPE_PALETTE, bytesPerRow, nullptr,
        [&](png_structp png, png_infop info) { setPalette(png, info, palette); }, &data, 2);
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  // With four colour map entries libpng chooses two bits a pixel, the same depth as the
  // compressor's route.
  png.colormap_entries = 4;
  std::uint8_t colours[4 * 3];
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) colours[3 * i + k] = palette[i][k];
  png_alloc_size_t size = 0;
  // This first pass writes nothing and only finds the size, so that the buffer can be allocated
  // before the second pass fills it.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), image.width, colours))
    throw std::runtime_error("cannot make a PNG");
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), image.width,
                                 colours))
    throw std::runtime_error("cannot make a PNG");
  // The second pass sets size to the bytes really written; the vector is cut to that.
  out.resize(size);
  return out;
}

void writeRgbaPng(const RgbaImage& image, const std::string& path) {
  // The PNG is complete before replaceFile is called, so an encoding failure leaves an existing
  // file untouched.
  replaceFile(path, makePng(image.width, image.height, PNG_COLOR_TYPE_RGBA, image.width * 4,
                            image.pixels.data(), [](png_structp, png_infop) {}));
}

void writeScreenPng(const ScreenMemory& screen, const Palette& palette, const std::string& path) {
  writeIndexedPng(screenImage(screen), palette, path);
}

}  // namespace yulora
