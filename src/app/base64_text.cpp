/*
 * Encodes bytes as padded base64 through Nettle.
 */
#include "app/base64_text.h"

#include <nettle/base64.h>

namespace yulora {

std::string base64Text(std::string_view bytes) {
  // Sized exactly beforehand, as the raw encoder adds no terminator: 4 bytes need 8 characters.
  std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return out;
}

}  // namespace yulora
