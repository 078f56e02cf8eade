/*
 * Ends the wrapped printer's job first, so one that throws is neither counted nor reported.
 */
#include "host/printout_report.h"

#include <cstdio>

namespace yulora {

void PrintoutReport::endJob() {
  printer_->endJob();
  ++printed_;
  std::fprintf(stderr, "yulora: card %d printed to %s\n", printed_, target_.c_str());
}

}  // namespace yulora
