#pragma once

#include <memory>
#include <string>

#include "host/print/printer_failure.h"
#include "machine/printer_sink.h"

namespace yulora {

// Whether a printer target names a queue of the print service: "lp:" or "lp:QUEUE".
bool namesPrintQueue(const std::string& target);

// The printer a --printer target names: a print queue ("lp:", "lp:QUEUE"; a PDF page each
// printout, or with printerBytes the program's own bytes), a PDF file (a name ending in
// ".pdf"), or else a printer's device file or a file that takes the bytes. A device or the
// print service keeps the show waiting at most timeoutSeconds, or until Ctrl+C.
std::shared_ptr<PrinterSink> makePrinterSink(const std::string& target, bool printerBytes,
                                             double timeoutSeconds = kDefaultPrinterTimeoutSeconds);

}  // namespace yulora
