/*
 * Chooses the kind of printer from the form of the target's name and wraps it so that finished
 * printouts are reported.
 */
#include "host/print/printer_sinks.h"

#include "host/print/cups_printer.h"
#include "host/print/device_printer.h"
#include "host/interrupt.h"
#include "host/print/paper_pdf.h"
#include "host/print/pdf_printer.h"
#include "host/print/printout_report.h"

namespace yulora {

namespace {

constexpr std::string_view kQueuePrefix = "lp:";

}  // namespace

bool namesPrintQueue(const std::string& target) {
  return target.starts_with(kQueuePrefix);
}

namespace {

std::shared_ptr<PrinterSink> printerFor(const std::string& target, bool printerBytes,
                                        double timeoutSeconds) {
  // The prefix is tested before the extension, so "lp:card.pdf" is the queue "card.pdf", not a PDF
  // file. A bare "lp:" leaves an empty queue name.
  if (namesPrintQueue(target))
    return std::make_shared<CupsPrinter>(
        target.substr(kQueuePrefix.size()),
        printerBytes ? CupsPrinter::Send::PrinterBytes : CupsPrinter::Send::PdfPage,
        timeoutSeconds);
  if (namesPdf(target)) return std::make_shared<PdfPrinter>(target);
  // The device calls throwIfInterrupted between the steps of its wait, so an interrupt leaves the
  // wait as an exception.
  return std::make_shared<DevicePrinter>(target, timeoutSeconds, throwIfInterrupted);
}

}  // namespace

std::shared_ptr<PrinterSink> makePrinterSink(const std::string& target, bool printerBytes,
                                             double timeoutSeconds) {
  return reportPrintouts(printerFor(target, printerBytes, timeoutSeconds), target);
}

}  // namespace yulora
