/*
 * Keeps the byte stream of each finished printout and, at the end of a job, renders them all again
 * into one PDF that replaces the file.
 */
#include "host/print/pdf_printer.h"

#include <stdexcept>

#include "host/print/paper_pdf.h"
#include "host/print/printer_failure.h"
#include "machine/dos_error.h"
#include "system/replaced_files.h"

namespace yulora {

namespace {

PrintedPaper paperOf(const std::vector<std::string>& streams) {
  PrintedPaper all;
  for (const std::string& s : streams) {
    PrintedPaper p = renderPrintStream(s);
    for (auto& page : p.pages) all.pages.push_back(std::move(page));
  }
  return all;
}

}  // namespace

void PdfPrinter::endJob() {
  if (job_.empty()) return;
  printed_.push_back(std::move(job_));
  // A moved-from string may hold anything, so it is emptied for the next printout.
  job_.clear();
  try {
    replaceFile(path_, paperPdf(paperOf(printed_)));
  } catch (const std::runtime_error& e) {
    // Otherwise the next rewrite would bring the failed printout back.
    printed_.pop_back();
    printerFailure(kDeviceFault, path_.string(), e.what());
  }
}

}  // namespace yulora
