#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "greeting_list/greetings_mail.h"
#include "system/unix_fd.h"

namespace yulora {

// What happened to each mail of a folder, over every run of `send`: a line is added, and on
// the disk, before a mail goes out ("sending") and as soon as its fate is known ("sent" with
// the server's reply, "failed" with the reason), so that a run killed at any moment leaves
// the truth: a mail whose last line is "sending" may have arrived.
struct SentState {
  std::string state;  // sending, sent, failed
  std::string time;   // UTC, as 2027-01-03T05:30:00Z
  std::string detail;
};

inline constexpr const char* kSendJournal = "send-journal.csv";
inline constexpr const char* kSentFile = "sent.csv";

class SentJournal {
 public:
  // Reads what earlier runs noted (a line cut short by a crash is left out). Throws MailError
  // when the journal cannot be read or opened for adding.
  // Held by one run at a time: throws MailError when another holds it.
  explicit SentJournal(const std::filesystem::path& outDir);

  // The last state of each mail, by its file.
  const std::map<std::string, SentState>& states() const { return states_; }
  // Notes a mail's new state, on the disk before it returns. Throws MailError.
  void note(const std::string& file, const std::string& state, const std::string& detail);

 private:
  std::filesystem::path path_;
  UnixFd fd_;
  std::map<std::string, SentState> states_;
};

// The table of every row for the sender: file, email, state (sent, failed, refused,
// unconfirmed, or empty while not sent yet), time and the reply or reason.
std::string sentCsv(const std::vector<PreparedMail>& mails,
                    const std::map<std::string, SentState>& states);

}  // namespace yulora
