/*
 * Joins the printer's name and the reason into one message, prints it to stderr and throws it as a
 * DosError.
 */
#include "host/printer_failure.h"

#include <cstdio>

#include "machine/dos_error.h"

namespace yulora {

void printerFailure(int code, const std::string& printer, const std::string& reason) {
  const std::string message = "printer \"" + printer + "\": " + reason;
  std::fprintf(stderr, "yulora: %s\n", message.c_str());
  throw DosError(code, message);
}

}  // namespace yulora
