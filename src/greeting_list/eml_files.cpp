#include "greeting_list/eml_files.h"

#include <cstdio>
#include <system_error>

#include "greeting_list/outgoing_mail.h"
#include "system/file_error.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

MailsOutcome writeEmlFiles(const fs::path& outDir, const fs::path& emlDir) {
  const Outbox outbox(outDir);
  std::error_code ec;
  fs::create_directories(emlDir, ec);
  if (ec || !fs::is_directory(emlDir, ec))
    throw MailError("cannot make the folder " + emlDir.string() + (ec ? ": " + ec.message() : ""));
  int written = 0, refused = 0, failed = 0;
  for (const PreparedMail& m : outbox.mails()) {
    if (!m.problem.empty()) {
      ++refused;
      std::fprintf(stderr, "yulora send: %s: refused: %s\n", m.file.c_str(), m.problem.c_str());
      continue;
    }
    try {
      replaceFile(emlDir / (m.file + ".eml"), outbox.composed(m));
      ++written;
    } catch (const MailError& e) {
      ++failed;
      std::fprintf(stderr, "yulora send: %s: %s\n", m.file.c_str(), e.what());
    } catch (const FileError& e) {
      ++failed;
      std::fprintf(stderr, "yulora send: %s: %s\n", m.file.c_str(), e.what());
    }
  }
  std::printf("%d mails written to %s, %d refused, %d failed\n", written, emlDir.c_str(), refused,
              failed);
  return failed > 0    ? MailsOutcome::SomeFailed
         : refused > 0 ? MailsOutcome::RowsRefused
                       : MailsOutcome::AllDone;
}

}  // namespace yulora
