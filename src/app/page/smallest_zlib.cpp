/*
 * Compresses with Zopfli, which spends much more time than zlib for a smaller stream that an
 * ordinary inflater reads.
 */
#include "app/page/smallest_zlib.h"

#include <zopfli/zopfli.h>

#include <cstdlib>
#include <new>

namespace yulora {

std::vector<std::uint8_t> smallestZlib(std::span<const std::uint8_t> bytes) {
  ZopfliOptions options;
  ZopfliInitOptions(&options);
  unsigned char* out = nullptr;
  std::size_t size = 0;
  ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, bytes.data(), bytes.size(), &out, &size);
  if (!out && !bytes.empty()) throw std::bad_alloc();
  std::vector<std::uint8_t> zlib(out, out + size);
  // Zopfli allocates its output with malloc, so free releases it once the vector has its copy.
  std::free(out);
  return zlib;
}

}  // namespace yulora
