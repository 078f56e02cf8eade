#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

// An image of colour indices 0-3, row after row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// An image of red, green, blue and opacity, four bytes a pixel, row after row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

IndexedImage screenImage(const ScreenMemory& screen);
// A paletted PNG's bytes, with its resolution when dotsPerInch is given.
std::vector<std::uint8_t> indexedPng(const IndexedImage& image, const Palette& palette,
                                     int dotsPerInch = 0);
std::vector<std::uint8_t> screenPng(const ScreenMemory& screen, const Palette& palette);
// Writes a paletted PNG, with its resolution when dotsPerInch is given, in place of any file
// of that name (replaceFile); throws std::runtime_error (a FileError when the file system
// refuses) on failure.
void writeIndexedPng(const IndexedImage& image, const Palette& palette, const std::string& path,
                     int dotsPerInch = 0);
// A PNG's rows, each its filter byte and its pixels, compressed as its image data: a zlib
// stream.
using RowCompressor = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t> rows)>;
// The same picture as writeIndexedPng makes, in memory, two bits a pixel; with `compress`, its
// rows unfiltered and compressed by it. Throws std::runtime_error on failure.
std::vector<std::uint8_t> indexedPngBytes(const IndexedImage& image, const Palette& palette,
                                          const RowCompressor& compress = {});
void writeScreenPng(const ScreenMemory& screen, const Palette& palette, const std::string& path);
// Any bytes as the grey pixels of a PNG, `width` to a row, the last row padded with zeros,
// unfiltered and compressed (by `compress` when given, else by libpng at its best level): its
// pixels are the bytes, and its compressed rows are each a zero byte followed by the row's
// bytes.
std::vector<std::uint8_t> bytesPng(std::string_view bytes, int width,
                                   const RowCompressor& compress = {});
// Writes a PNG with an alpha channel; throws std::runtime_error on failure.
void writeRgbaPng(const RgbaImage& image, const std::string& path);

}  // namespace yulora
