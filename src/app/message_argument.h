#pragma once

#include <string>

#include "greeting/message.h"

namespace yulora {

// The message of a --message option: parsed, and the letters it took as plain ones told on
// standard error. Throws as Message::parse does.
Message messageArgument(const std::string& text);

}  // namespace yulora
