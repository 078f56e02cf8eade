#pragma once

#include <filesystem>

namespace yulora {

// `yulora send OUTDIR --eml DIR`: each prepared mail composed as it would be sent, written as
// DIR/FILE.eml (a mail program opens it); the rows that cannot be sent are reported. Returns
// the exit code: kExitDone when every mail was written, kExitRowsRefused when all but those of
// refused rows were, kExitError when a mail could not be composed or written. Throws ProgramExit
// when the folder holds no mails.
int writeEmlFiles(const std::filesystem::path& outDir, const std::filesystem::path& emlDir);

}  // namespace yulora
