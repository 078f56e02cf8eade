#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "machine/printer_sink.h"

namespace yulora {

// A PDF that takes every printout of the run as a page, drawn as the dot-matrix printer would
// put it on paper. After each printout the file is rewritten whole, so it is always a valid
// PDF with all pages so far; a write that fails is a printer error and leaves the file as it
// was, without that page.
class PdfPrinter : public PrinterSink {
 public:
  explicit PdfPrinter(std::filesystem::path path) : path_(std::move(path)) {}

  void write(std::string_view bytes) override { job_.append(bytes); }
  void endJob() override;
  void abandonJob() noexcept override { job_.clear(); }

 private:
  std::filesystem::path path_;
  std::vector<std::string> printed_;  // the byte streams of the pages in the file
  std::string job_;
};

}  // namespace yulora
