#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace yulora::testing {

// What poppler's pdfinfo says of a PDF: its page count (0 when it is not a valid PDF) and
// the size of its first page in points.
struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;
};
PdfInfo pdfInfo(const std::filesystem::path& pdf);

// One page rasterised in grey by poppler's pdftoppm.
struct GreyImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  bool dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};
GreyImage rasterisePage(const std::filesystem::path& pdf, int page, int dotsPerInch);

// Runs a shell command and gives what it wrote to stdout.
std::string commandOutput(const std::string& command);

}  // namespace yulora::testing
