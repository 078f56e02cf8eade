#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// Bytes as base64 text, padded with "=" (what a page or a data: address holds).
std::string base64(std::string_view data);
std::string base64(const std::vector<std::uint8_t>& data);
// The same in the alphabet of addresses ("-" and "_"), unpadded: safe in a link's # part.
std::string base64Url(std::string_view data);

}  // namespace yulora
