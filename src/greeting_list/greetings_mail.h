#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "greeting_list/greetings_plan.h"
#include "greeting_list/list_errors.h"
#include "host/mime/greeting_mail.h"

namespace yulora {

// What `greetings --mail` prepares: a mail for each row, composed when it is sent (or written
// out by `send --eml`), from the list's email column.
struct MailSettings {
  MailAddress from;
  std::string subject;
};

inline constexpr const char* kDefaultSubject = "A holiday greeting for you";
// Beside the greetings: the mails to send, and the preview every mail shows.
inline constexpr const char* kMailsFile = "mails.csv";
inline constexpr const char* kPreviewFile = "preview.gif";
// The largest video a mail carries; a larger one is not attached.
inline constexpr std::size_t kLargestMailVideo = 15'000'000;

// The row's email column (in any case); empty when it has none.
std::string rowEmail(const Recipient& r);

// Refuses each good row of the run without a mail address it can be sent to, with the reason.
void checkMailAddresses(std::vector<RowPlan>& plans);

// The mails file: a header, then a line for each row of this run: its file, the addressee,
// the sender and the subject, the mail's Message-ID, the link or the file attached, and for a
// row that cannot be sent, why (the row is then refused). `made` says for each row whether
// its greeting is in the folder.
std::string mailsCsv(const std::vector<RowPlan>& plans, const std::vector<bool>& made,
                     const MailSettings& settings, const std::filesystem::path& outDir);

// One mail of the mails file.
struct PreparedMail {
  int row = 0;  // in the mails file
  std::string file, to, from, subject, messageId, link, attachment, problem;
};
// Every mails file in the folder, whichever run wrote it, in name order.
std::vector<std::filesystem::path> mailsFiles(const std::filesystem::path& dir);

// Reads the mails file. Throws MailError (ListError for its CSV) when it is not one.
std::vector<PreparedMail> readMails(const std::string& text);

}  // namespace yulora
