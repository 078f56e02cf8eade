#pragma once

#include <string>

namespace yulora {

// A printer that does not take the printout: the reason goes to stderr for the user, and the
// program sees a printer error (DosError with the given code).
[[noreturn]] void printerFailure(int code, const std::string& printer, const std::string& reason);

}  // namespace yulora
