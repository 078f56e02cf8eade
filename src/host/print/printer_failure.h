#pragma once

#include <string>

namespace yulora {

// How long a printer (a device, the print service) may keep the program waiting, unless told
// otherwise, before it is a printer error.
inline constexpr double kDefaultPrinterTimeoutSeconds = 5;

// "5 s", "0.5 s": a wait as the messages give it.
std::string secondsText(double seconds);

// A printer that does not take the printout: the reason goes to stderr for the user, and the
// program sees a printer error (DosError with the given code).
[[noreturn]] void printerFailure(int code, const std::string& printer, const std::string& reason);

}  // namespace yulora
