#include "greeting_list/greeting_link.h"

#include <algorithm>

#include "greeting/name_file.h"
#include "greeting_list/base64_text.h"

namespace yulora {

namespace {

constexpr std::uint8_t kEndOfFile = 0x1A;

}  // namespace

std::string linkFragment(const Message& message) {
  const std::vector<std::uint8_t> file = nameFileBytes(message);
  const auto end = std::find(file.begin(), file.end(), kEndOfFile);
  std::string mixed;
  for (std::size_t i = 0; file.begin() + i != file.end() && file.begin() + i <= end; ++i)
    mixed += static_cast<char>(file[i] ^ linkMask(i));
  return "m=" + base64UrlText(mixed);
}

}  // namespace yulora
