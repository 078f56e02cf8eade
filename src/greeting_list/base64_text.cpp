#include "greeting_list/base64_text.h"

#include <nettle/base64.h>

namespace yulora {

std::string base64Text(std::string_view bytes) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return out;
}

std::string base64UrlText(std::string_view bytes) {
  base64_encode_ctx ctx;
  base64url_encode_init(&ctx);
  std::string out(BASE64_ENCODE_LENGTH(bytes.size()) + BASE64_ENCODE_FINAL_LENGTH, '\0');
  std::size_t n = base64_encode_update(&ctx, out.data(), bytes.size(),
                                       reinterpret_cast<const std::uint8_t*>(bytes.data()));
  n += base64_encode_final(&ctx, out.data() + n);
  out.resize(n);
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

}  // namespace yulora
