/*
 * Loads the mails a greetings folder holds and composes each into the text that goes out. The
 * constructor joins the entries of every mails file into one vector, refuses clashing file names
 * and keeps the preview. Composing then works from that state and goes back to the disk only for
 * an attachment.
 */
#include "greeting_list/outgoing_mail.h"

#include <ctime>
#include <set>
#include <stdexcept>

#include "greeting_list/greetings_plan.h"
#include "greeting_list/list_errors.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMailsLimit = 256u << 20;
constexpr std::size_t kPreviewLimit = 16u << 20;

std::string readText(const fs::path& file, std::size_t limit, const std::string& kind) {
  try {
    const auto bytes = readWholeFile(file, limit, kind);
    return {bytes.begin(), bytes.end()};
  } catch (const FileError& e) {
    throw MailError(e.what());
  }
}

std::string typeOf(const std::string& name) {
  return name.ends_with(".mp4") ? "video/mp4" : "text/html";
}

}  // namespace

Outbox::Outbox(const fs::path& outDir) : dir_(outDir) {
  const std::vector<fs::path> files = mailsFiles(outDir);
  if (files.empty())
    throw MailError(outDir.string() +
                    " holds no mails: make them with `yulora greetings LIST.csv OUTDIR --mail "
                    "--from ...`");
  for (const fs::path& file : files) {
    try {
      const std::vector<PreparedMail> mails = readMails(readText(file, kMailsLimit, "mails file"));
      mails_.insert(mails_.end(), mails.begin(), mails.end());
    } catch (const ProgramStop& e) {
      throw MailError(file.string() + ": " + e.what());
    }
  }
  // A mail's file names its greeting, its mail file and its line in sent.csv: never two.
  std::set<std::string> seen;
  // The set spans all the mails files, so a name that stands once in each of two files is refused
  // too.
  for (const PreparedMail& m : mails_)
    if (!fileNameProblem(m.file).empty() || !seen.insert(m.file).second)
      throw MailError(outDir.string() + ": the mails name \"" + m.file +
                      "\" twice or as no file of the folder");
  preview_ = readText(outDir / kPreviewFile, kPreviewLimit, "preview");
}

std::string Outbox::composed(const PreparedMail& m) const {
  GreetingMail mail;
  try {
    mail.from = parseMailAddress(m.from);
    mail.to = parseMailAddress(m.to);
  } catch (const std::invalid_argument& e) {
    throw MailError(e.what());
  }
  mail.subject = m.subject;
  mail.messageId = m.messageId;
  // Taken at each call: a mail composed again gets a new date but keeps the message ID it was
  // prepared with.
  mail.date = static_cast<std::int64_t>(std::time(nullptr));
  mail.link = m.link;
  mail.preview = preview_;
  // A mail with a link carries no attachment, and its attachment name is not looked at. Otherwise
  // the name is checked before it is joined to the folder, because joining an absolute path would
  // replace the folder.
  if (m.link.empty()) {
    if (!fileNameProblem(m.attachment).empty())
      throw MailError("the attachment \"" + m.attachment + "\" is not a file of " + dir_.string());
    mail.attachmentName = m.attachment;
    mail.attachmentType = typeOf(m.attachment);
    mail.attachment = readText(dir_ / m.attachment, kLargestMailVideo, "greeting");
  }
  return composedMail(mail);
}

}  // namespace yulora
