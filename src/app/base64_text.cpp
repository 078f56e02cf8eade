#include "app/base64_text.h"

namespace yulora {

namespace {

std::string encoded(std::string_view data, const char* digits, bool pad) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const auto at = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(data[k]));
    };
    const std::uint32_t n = (at(i) << 16) | (i + 1 < data.size() ? at(i + 1) << 8 : 0) |
                            (i + 2 < data.size() ? at(i + 2) : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    if (i + 1 < data.size())
      out += digits[(n >> 6) & 63];
    else if (pad)
      out += '=';
    if (i + 2 < data.size())
      out += digits[n & 63];
    else if (pad)
      out += '=';
  }
  return out;
}

}  // namespace

std::string base64(std::string_view data) {
  return encoded(data, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", true);
}

std::string base64(const std::vector<std::uint8_t>& data) {
  return base64(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

std::string base64Url(std::string_view data) {
  return encoded(data, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", false);
}

}  // namespace yulora
