/*
 * Renders a finished print job as paper and hands the page both the raw bytes and the pixels; an
 * empty job sends nothing.
 */
#include "host/web/page_card_printer.h"

#include "host/web/page_calls.h"
#include "paper/print_render.h"

namespace yulora {

void PageCardPrinter::endJob() {
  if (job_.empty()) return;
  const IndexedImage paper = paperImage(renderPrintStream(job_));
  yulora_web_card(reinterpret_cast<const std::uint8_t*>(job_.data()), static_cast<int>(job_.size()),
                  paper.pixels.data(), paper.width, paper.height);
  job_.clear();
}

}  // namespace yulora
