#pragma once

#include <string>

namespace yulora {

// The program's version, as the build names it ("0.1.0").
std::string programVersion();

}  // namespace yulora
