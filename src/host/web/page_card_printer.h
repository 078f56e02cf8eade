#pragma once

#include <string>
#include <string_view>

#include "machine/printer_sink.h"

namespace yulora {

// The page's printer: it keeps the bytes of a printout and, once the print job is complete,
// hands the page those bytes and the paper they leave (colour indices: 0 paper, 1 ink), on the
// program's own turn, so the card arrives whether the page runs on the test clock or the real
// one. A printout given up never reaches the page.
class PageCardPrinter : public PrinterSink {
 public:
  void write(std::string_view bytes) override { job_ += bytes; }
  void endJob() override;
  void abandonJob() noexcept override { job_.clear(); }

 private:
  std::string job_;
};

}  // namespace yulora
