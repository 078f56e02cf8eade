#pragma once

#include <string>

#include "greeting/message.h"

namespace yulora {

// The # part of a link to the page made once for a whole list: "m=" and the message's
// NAME.DAT as the greeting disk screen writes it, up to its end-of-file byte, each byte mixed
// with one of a fixed series so that the link does not give the surprise away, in the
// address's base64. The page undoes the mixing and checks the file as it checks a kept one.
std::string linkFragment(const Message& message);

// The series' byte for the file's byte at offset i (the page's script holds the same).
inline unsigned char linkMask(std::size_t i) {
  return static_cast<unsigned char>((i * 151 + 89) & 0xFF);
}

}  // namespace yulora
