#include "greeting_list/greetings_mail.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "greeting_list/csv_records.h"
#include "greeting_list/list_errors.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kColumns = {"file",       "to",   "from",       "subject",
                                           "message-id", "link", "attachment", "problem"};

std::string folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// A part of every Message-ID that no other run gives.
std::string runToken() {
  unsigned char bytes[12] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
    throw MailError("no random bytes for the mails' Message-IDs");
  std::string hex;
  for (unsigned char b : bytes) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

std::string domainOf(const std::string& address) {
  return address.substr(address.rfind('@') + 1);
}

// The file a row's mail carries when there is no link: its video when small enough, else its
// page; empty when neither is there.
std::string attachmentOf(const RowPlan& p, const fs::path& outDir, std::string& problem) {
  std::string page, video;
  for (const PlannedOutput& o : p.outputs) (o.kind == GreetingKind::Page ? page : video) = o.name;
  if (!video.empty()) {
    std::error_code ec;
    const auto size = fs::file_size(outDir / video, ec);
    if (!ec && size <= kLargestMailVideo) return video;
    if (page.empty()) {
      problem = "the video " + video +
                " is larger than a mail carries (15 MB); make the pages "
                "with --web or give --link";
      return {};
    }
  }
  if (page.empty()) problem = "no greeting to attach";
  return page;
}

}  // namespace

std::string rowEmail(const Recipient& r) {
  for (const auto& [name, value] : r.extra)
    if (folded(name) == "email") return value;
  return {};
}

void checkMailAddresses(std::vector<RowPlan>& plans) {
  for (RowPlan& p : plans) {
    if (!p.problem.empty()) continue;
    const std::string email = rowEmail(p.recipient);
    if (email.empty()) {
      p.problem = "no mail address in the email column";
    } else {
      try {
        parseMailAddress(email);
      } catch (const std::invalid_argument& e) {
        p.problem = "the email \"" + email + "\": " + e.what();
      }
    }
    if (!p.problem.empty()) p.outputs.clear();
  }
}

std::string mailsCsv(const std::vector<RowPlan>& plans, const std::vector<bool>& made,
                     const MailSettings& settings, const fs::path& outDir) {
  const std::string token = runToken();
  const std::string from = settings.from.name.empty()
                               ? settings.from.address
                               : "\"" + settings.from.name + "\" <" + settings.from.address + ">";
  std::string text = csvLine(kColumns);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const RowPlan& p = plans[i];
    if (!p.inShard) continue;
    std::string problem = p.problem, attachment;
    if (problem.empty() && !made[i]) problem = "its greeting was not made";
    if (problem.empty() && p.link.empty()) attachment = attachmentOf(p, outDir, problem);
    const std::string id =
        token + "." + std::to_string(p.recipient.index) + "@" + domainOf(settings.from.address);
    text += csvLine({p.recipient.file, rowEmail(p.recipient), from, settings.subject, id,
                     problem.empty() ? p.link : "", attachment, problem});
  }
  return text;
}

std::vector<fs::path> mailsFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const bool share = name.starts_with("mails-") && name.ends_with(".csv") &&
                       name.find("-of-") != std::string::npos;
    if ((name == kMailsFile || share) && entry.is_regular_file(ec)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<PreparedMail> readMails(const std::string& text) {
  const std::vector<CsvRecord> records = readCsvRecords(text);
  if (records.empty() || records.front().fields != kColumns)
    throw MailError("not a mails file of `yulora greetings --mail`");
  std::vector<PreparedMail> mails;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const CsvRecord& r = records[k];
    if (r.fields.size() != kColumns.size())
      throw MailError("row " + std::to_string(r.row) + " has " + std::to_string(r.fields.size()) +
                      " fields, not " + std::to_string(kColumns.size()));
    const auto& f = r.fields;
    mails.push_back({r.row, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
  }
  return mails;
}

}  // namespace yulora
