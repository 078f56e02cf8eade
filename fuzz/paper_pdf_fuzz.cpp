// Printer streams as the PDF printer and the print queue draw them: rendered on paper, then
// every page as a PDF page. The PDF is whole (starts and ends as one) whatever the stream.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/print/paper_pdf.h"
#include "paper/print_render.h"

using namespace yulora;

namespace {

// A few pages show every path of the drawing; hundreds only take time.
constexpr std::size_t kPagesDrawn = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  PrintedPaper paper = renderPrintStream(stream);
  if (paper.pages.size() > kPagesDrawn) paper.pages.resize(kPagesDrawn);
  const std::string pdf = paperPdf(paper);
  if (!pdf.starts_with("%PDF-")) __builtin_trap();
  if (pdf.find("%%EOF", pdf.size() > 32 ? pdf.size() - 32 : 0) == std::string::npos)
    __builtin_trap();
  return 0;
}
