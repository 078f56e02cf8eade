#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "machine/printer_sink.h"

namespace yulora {

// Whether the program has a terminal to talk to: a controlling terminal, as a shell gives it.
// Started from the desktop's menu it has none, and nobody reads what it prints.
bool hasTerminal();

// The user's documents folder, as `xdg-user-dir DOCUMENTS` names it: XDG_DOCUMENTS_DIR in
// user-dirs.dirs (in $XDG_CONFIG_HOME, else ~/.config), else ~/Documents. Either may be null.
std::filesystem::path documentsDir(const char* xdgConfigHome, const char* home);

// Where the cards and the greeting of a user who started the installed program from the
// desktop go: the Yulora folder among their documents. Empty from a terminal or a build
// folder, where everything goes where it always did.
std::filesystem::path desktopFolder(bool installed);

// A desktop user's default printer: the print service's default printer when it has one
// ("lp:"), else a PDF in the folder named after the moment the run started.
std::string desktopPrinter(const std::filesystem::path& folder, bool hasDefaultQueue);

// Passes everything on to the printer it wraps, and after each printout tells the desktop
// where it went.
std::shared_ptr<PrinterSink> notifyPrintouts(std::shared_ptr<PrinterSink> printer,
                                             std::string target);

}  // namespace yulora
