#pragma once

#include <string>

#include "paper/print_render.h"

namespace yulora {

// The pages as a PDF at the paper's real size (8.5 x 11 inches), one PDF page a page of paper,
// every needle dot a filled cell 1/60 inch wide and 1/72 inch high: the drawing of
// paperImage, in vectors. Throws std::runtime_error when the PDF cannot be made.
std::string paperPdf(const PrintedPaper& paper);

// Whether a file name asks for a PDF: it ends in ".pdf", in any case.
bool namesPdf(const std::string& path);

}  // namespace yulora
