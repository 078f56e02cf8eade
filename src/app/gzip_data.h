#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace yulora {

// The bytes as a gzip stream at the best compression, as a browser's DecompressionStream
// reads it. The same bytes always give the same stream.
std::vector<std::uint8_t> gzipData(std::string_view bytes);

}  // namespace yulora
