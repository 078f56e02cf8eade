#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace yulora {

// The bytes as a zlib stream, as small as a deflate stream can be made in about a second
// for the page's program: the page is sent whole, and every byte of it is base64 on top.
std::vector<std::uint8_t> smallestZlib(std::span<const std::uint8_t> bytes);

}  // namespace yulora
