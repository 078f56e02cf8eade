/*
 * Adds the render-print command, which draws a stored printer stream as pages, into one PDF or one
 * PNG a page. The parser's callback only stores an action; when run, it reads the stream, renders
 * it in memory and picks the writer by the output's name. No output is written until the stream
 * has been rendered and found within the page limit. Failures caught on the way become a line on
 * stderr and kExitError, and success ends in a report of the pages on stdout.
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/commands.h"
#include "host/print/paper_pdf.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"
#include "paper/print_render.h"

namespace yulora {

namespace {

struct RenderPrintOptions {
  std::string input;
  std::string output;
  std::string family;  // empty: recognised page by page
};

// The longest printer stream read: some hundreds of cards.
constexpr std::size_t kMaxStreamBytes = 16u << 20;

// Page 1 goes to the name given, page n to the same name with "-n" before its extension.
std::string pagePngName(const std::string& first, int page) {
  if (page == 1) return first;
  // For "out/card.png", page 3 goes to "out/card-3.png"; a name without an extension just gains
  // "-3" at its end.
  const std::filesystem::path p(first);
  return (p.parent_path() /
          (p.stem().string() + "-" + std::to_string(page) + p.extension().string()))
      .string();
}

std::string pageSays(const PrintedPage& page) {
  // Blankness is tested first, so a page without ink is not credited to a printer, whatever family
  // it carries.
  if (page.blank()) return "blank";
  return page.family == PrinterFamily::Okidata ? "Okidata 92" : "bit-image printer";
}

// No value leaves the family to be recognised page by page. Any name but "okidata" means Other
// here, which relies on the parser's IsMember check having refused unknown names.
std::optional<PrinterFamily> forcedFamily(const std::string& family) {
  if (family.empty()) return std::nullopt;
  return family == "okidata" ? PrinterFamily::Okidata : PrinterFamily::Other;
}

void writePdf(const PrintedPaper& paper, const std::string& out) {
  // The file is in place before the first line is printed, so a failed write reports no pages.
  replaceFile(out, paperPdf(paper));
  for (std::size_t p = 0; p < paper.pages.size(); ++p)
    std::cout << "page " << p + 1 << " (" << pageSays(paper.pages[p]) << ")\n";
  std::cout << paper.pages.size() << (paper.pages.size() == 1 ? " page" : " pages")
            << " of 8.5 x 11 inches in " << out << "\n";
}

// All pages or none: each is written whole beside its name, then all take their names.
void writePngs(const PrintedPaper& paper, const std::string& out) {
  ReplacedFiles pages;
  for (std::size_t p = 0; p < paper.pages.size(); ++p)
    pages.stage(pagePngName(out, static_cast<int>(p) + 1),
                indexedPng(pageImage(paper.pages[p]), kPaperPalette, kPictureDotsPerInch));
  pages.commit();
  // A second loop, because a page may be reported only once the commit has put it under its name.
  // It must build the names exactly as the staging loop does.
  for (std::size_t p = 0; p < paper.pages.size(); ++p) {
    const std::string name = pagePngName(out, static_cast<int>(p) + 1);
    std::cout << "page " << p + 1 << " (" << pageSays(paper.pages[p]) << "): " << name << "\n";
  }
  std::cout << paper.pages.size() << (paper.pages.size() == 1 ? " page" : " pages") << " at "
            << kPictureDotsPerInch << " dots per inch\n";
}

int renderPrint(const RenderPrintOptions& o) {
  std::string stream;
  try {
    // The bytes are copied into a string as they are, zero bytes included, since assign goes by
    // iterators and not by a terminator.
    const auto bytes = readWholeFile(o.input, kMaxStreamBytes, "printer stream");
    stream.assign(bytes.begin(), bytes.end());
  } catch (const FileError& e) {
    std::cerr << "yulora render-print: " << e.what() << "\n";
    return kExitError;
  }
  const PrintedPaper paper = renderPrintStream(stream, forcedFamily(o.family));
  if (paper.tooManyPages) {
    std::cerr << "yulora render-print: " << o.input << " holds more than " << kMaxRenderedPages
              << " pages, the most it draws; nothing was written\n";
    return kExitError;
  }
  // Catches every standard exception, so a failure to draw a page or build the PDF ends the same
  // way as a failed write.
  try {
    if (namesPdf(o.output))
      writePdf(paper, o.output);
    else
      writePngs(paper, o.output);
  } catch (const std::exception& e) {
    std::cerr << "yulora render-print: " << e.what() << "\n";
    return kExitError;
  }
  return kExitDone;
}

}  // namespace

void addPrintingCommands(CLI::App& app, CommandAction& action) {
  // Shared with the callback and the action, because the parser fills these fields after this
  // function has returned.
  auto o = std::make_shared<RenderPrintOptions>();
  CLI::App* cmd = app.add_subcommand(
      "render-print",
      "draw a printer stream as the printed pages, ink on paper: one PNG a page, or one PDF");
  cmd->add_option("IN", o->input, "printer stream (such as PRINTER.PRN)")->required();
  cmd->add_option("OUT", o->output,
                  "PNG for page 1 (pages 2, 3, ... go to OUT-2.png, OUT-3.png, ... beside it), "
                  "or a PDF (a name ending in .pdf) of all the pages")
      ->required();
  // When the option is not given, family stays empty and forcedFamily forces nothing.
  cmd->add_option("--family", o->family,
                  "printer family of every page (default: recognised page by page, a form feed "
                  "ending a page)")
      ->check(CLI::IsMember({"okidata", "other"}));
  // The help takes the limit from the same constant as the refusal, so the two cannot disagree.
  cmd->footer("Pages past the last ink are left out. A stream of more than " +
              std::to_string(kMaxRenderedPages) + " pages is refused.");
  // The action gets its own share of the options; action itself is a reference and must outlive
  // the parsing.
  cmd->callback([o, &action] { action = [o] { return renderPrint(*o); }; });
}

}  // namespace yulora
