/*
 * Runs poppler's command-line tools through the shell and parses what they print. A tool that
 * prints nothing leaves pdfInfo() with zeros and rasterisePage() with an empty image.
 */
#include "support/pdf_tools.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/child_process.h"

namespace yulora::testing {

std::string commandOutput(const std::string& command) {
  return runToEnd(shellCommand(command), std::chrono::minutes(2)).standardOutput;
}

PdfInfo pdfInfo(const std::filesystem::path& pdf) {
  PdfInfo info;
  std::istringstream lines(commandOutput("pdfinfo '" + pdf.string() + "' 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Pages:")) info.pages = std::stoi(line.substr(6));
    if (line.starts_with("Page size:"))
      std::sscanf(line.c_str(), "Page size: %lf x %lf", &info.width, &info.height);
  }
  return info;
}

GreyImage rasterisePage(const std::filesystem::path& pdf, int page, int dotsPerInch) {
  const std::string p = std::to_string(page);
  const std::string pgm =
      commandOutput("pdftoppm -gray -r " + std::to_string(dotsPerInch) + " -f " + p + " -l " + p +
                    " '" + pdf.string() + "' 2>/dev/null");
  GreyImage img;
  std::istringstream in(pgm);
  std::string magic;
  int maxValue = 0;
  in >> magic >> img.width >> img.height >> maxValue;
  // A single whitespace byte parts the header from the pixels. Skipping more could swallow pixels
  // whose values happen to be those of blanks.
  in.get();
  if (magic != "P5" || maxValue != 255) return {};
  // One byte per pixel: a page of 612 by 792 points at 72 dots per inch takes 484704 bytes. Fewer
  // than the header promises set the stream's fail state, and the image is dropped below.
  img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
  in.read(reinterpret_cast<char*>(img.pixels.data()),
          static_cast<std::streamsize>(img.pixels.size()));
  if (!in) return {};
  return img;
}

}  // namespace yulora::testing
