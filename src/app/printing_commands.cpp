#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/commands.h"
#include "files/regular_file.h"
#include "files/replaced_files.h"
#include "host/paper_pdf.h"
#include "printing/print_render.h"

namespace yulora {

namespace {

struct RenderPrintOptions {
  std::string input;
  std::string output;
  std::string family;  // empty: recognised from the stream
};

// The longest printer stream read: far more pages than are drawn.
constexpr std::size_t kMaxStreamBytes = 16u << 20;

int renderPrint(const RenderPrintOptions& o) {
  std::string stream;
  try {
    const auto bytes = readWholeFile(o.input, kMaxStreamBytes, "printer stream");
    stream.assign(bytes.begin(), bytes.end());
  } catch (const FileError& e) {
    std::cerr << "yulora render-print: " << e.what() << "\n";
    return kExitError;
  }
  const PrinterFamily family = o.family.empty()        ? recognisePrinterFamily(stream)
                               : o.family == "okidata" ? PrinterFamily::Okidata
                                                       : PrinterFamily::Other;
  const PrintedPaper paper = renderPrintStream(stream, family);
  try {
    if (namesPdf(o.output))
      replaceFile(o.output, paperPdf(paper));
    else
      writeIndexedPng(paperImage(paper), kPaperPalette, o.output, kPictureDotsPerInch);
  } catch (const std::exception& e) {
    std::cerr << "yulora render-print: " << e.what() << "\n";
    return kExitError;
  }
  std::cout << (family == PrinterFamily::Okidata ? "Okidata 92" : "bit-image printer") << ", "
            << paper.pages.size() << (paper.pages.size() == 1 ? " page" : " pages");
  if (namesPdf(o.output))
    std::cout << " of 8.5 x 11 inches\n";
  else
    std::cout << " at " << kPictureDotsPerInch << " dots per inch\n";
  if (paper.morePages)
    std::cerr << "render-print: only the first " << kMaxRenderedPages << " pages are drawn\n";
  return 0;
}

}  // namespace

void addPrintingCommands(CLI::App& app, CommandAction& action) {
  auto o = std::make_shared<RenderPrintOptions>();
  CLI::App* cmd = app.add_subcommand(
      "render-print", "draw a printer stream as the printed page, ink on paper, as a PNG or a PDF");
  cmd->add_option("IN", o->input, "printer stream (such as PRINTER.PRN)")->required();
  cmd->add_option("OUT", o->output, "PNG, or PDF (a name ending in .pdf), to write")->required();
  cmd->add_option("--family", o->family,
                  "printer family of the stream (default: recognised from its bytes)")
      ->check(CLI::IsMember({"okidata", "other"}));
  cmd->callback([o, &action] { action = [o] { return renderPrint(*o); }; });
}

}  // namespace yulora
