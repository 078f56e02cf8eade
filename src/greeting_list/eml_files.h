#pragma once

#include <filesystem>

#include "greeting_list/list_errors.h"
#include "greeting_list/mails_outcome.h"

namespace yulora {

// `yulora send OUTDIR --eml DIR`: each prepared mail composed as it would be sent, written as
// DIR/FILE.eml (a mail program opens it); the rows that cannot be sent are reported. Returns
// how it went: AllDone when every mail was written, RowsRefused when all but those of refused
// rows were, SomeFailed when a mail could not be composed or written. Throws MailError when the
// folder holds no mails.
MailsOutcome writeEmlFiles(const std::filesystem::path& outDir,
                           const std::filesystem::path& emlDir);

}  // namespace yulora
