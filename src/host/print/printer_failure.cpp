/*
 * Gives a printer's failure one message, used both on stderr and in the DosError thrown.
 */
#include "host/print/printer_failure.h"

#include <cstdio>

#include "machine/dos_error.h"

namespace yulora {

std::string secondsText(double seconds) {
  char text[32];
  // %g drops trailing zeros: 5.0 becomes "5 s".
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

void printerFailure(int code, const std::string& printer, const std::string& reason) {
  const std::string message = "printer \"" + printer + "\": " + reason;
  std::fprintf(stderr, "yulora: %s\n", message.c_str());
  throw DosError(code, message);
}

}  // namespace yulora
