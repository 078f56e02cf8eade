#pragma once

#include <string>
#include <string_view>

namespace yulora {

// Bytes as base64 text, padded: how the page holds its binary parts.
std::string base64Text(std::string_view bytes);
// The same in the alphabet of addresses ("-" and "_"), unpadded: safe in a link's # part.
std::string base64UrlText(std::string_view bytes);

}  // namespace yulora
