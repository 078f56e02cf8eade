// Printer streams as render-print reads them: the family recognised, the stream run through
// both printer models.
#include <cstdint>
#include <string_view>

#include "paper/print_render.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  recognisePrinterFamily(stream);
  for (PrinterFamily family : {PrinterFamily::Okidata, PrinterFamily::Other}) {
    const PrintedPaper paper = renderPrintStream(stream, family);
    if (paper.pages.empty() || paper.pages.size() > kMaxRenderedPages) __builtin_trap();
  }
  return 0;
}
