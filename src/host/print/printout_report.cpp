/*
 * Wraps a printer so that its finished printouts are numbered and reported on stderr.
 */
#include "host/print/printout_report.h"

#include <cstdio>

namespace yulora {

std::shared_ptr<PrinterSink> reportPrintouts(std::shared_ptr<PrinterSink> printer,
                                             std::string target) {
  // The lambda owns the target's text, since it is called long after this function returns.
  return std::make_shared<PrintoutTold>(std::move(printer), [target = std::move(target)](int n) {
    std::fprintf(stderr, "yulora: card %d printed to %s\n", n, target.c_str());
  });
}

}  // namespace yulora
