/*
 * Keeps a folder's send journal and makes the sender's table from it. The constructor locks the
 * file and replays its lines into a map of states by mail file; each note then goes to the disk
 * first and into the map second. The table is built from the prepared mails and such a map,
 * without touching the journal.
 */
#include "greeting_list/sent_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "greeting_list/csv_records.h"
#include "greeting_list/list_errors.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kJournalLimit = 512u << 20;

[[noreturn]] void refuse(const fs::path& file, const std::string& why) {
  throw MailError(file.string() + ": " + why);
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  gmtime_r(&now, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &t);
  return text;
}

}  // namespace

SentJournal::SentJournal(const fs::path& outDir) : path_(outDir / kSendJournal) {
  // Held for the whole run, before anything is read: two runs at once would each send what
  // the other is sending.
  fd_ = UnixFd(::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd_.ok()) refuse(path_, std::string("cannot open it for adding: ") + std::strerror(errno));
  // Does not wait: when another run holds the lock, the call fails at once.
  if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0)
    throw MailError("another `yulora send` is sending the mails of " + outDir.string() +
                    "; wait for it to end");
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path_, ec))) {
    std::string text;
    try {
      const auto bytes = readWholeFile(path_, kJournalLimit, "send journal");
      text.assign(bytes.begin(), bytes.end());
    } catch (const FileError& e) {
      refuse(path_, e.what());
    }
    // Only whole lines: a run killed while adding one leaves the start of a line.
    const std::size_t end = text.rfind("\r\n");
    text.resize(end == std::string::npos ? 0 : end + 2);
    try {
      for (const CsvRecord& r : readCsvRecords(text)) {
        if (r.fields.size() != 4) refuse(path_, "row " + std::to_string(r.row) + " is broken");
        // Later lines replace earlier ones, so "sending" followed by "sent" for the same file
        // leaves "sent".
        states_[r.fields[0]] = {r.fields[1], r.fields[2], r.fields[3]};
      }
    } catch (const ListError& e) {
      refuse(path_, e.what());
    }
  }
}

void SentJournal::note(const std::string& file, const std::string& state,
                       const std::string& detail) {
  SentState s{state, utcNow(), detail};
  const std::string line = csvLine({file, s.state, s.time, s.detail});
  std::size_t done = 0;
  // A write may take only part of the line or be interrupted by a signal before it takes any, so
  // the loop goes on from the bytes already written.
  while (done < line.size()) {
    const ssize_t n = ::write(fd_.get(), line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) refuse(path_, std::string("cannot add to it: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
  if (::fdatasync(fd_.get()) != 0)
    refuse(path_, std::string("cannot sync it: ") + std::strerror(errno));
  // Reached only once the line is synced; when writing or syncing throws, the map keeps the mail's
  // former state.
  states_[file] = std::move(s);
}

std::string sentCsv(const std::vector<PreparedMail>& mails,
                    const std::map<std::string, SentState>& states) {
  std::string text = csvLine({"file", "email", "state", "time", "reply"});
  for (const PreparedMail& m : mails) {
    // Comes before the look into the journal, so a refused row is shown as refused whatever was
    // noted for its file.
    if (!m.problem.empty()) {
      text += csvLine({m.file, m.to, "refused", "", m.problem});
      continue;
    }
    const auto s = states.find(m.file);
    if (s == states.end()) {
      text += csvLine({m.file, m.to, "", "", ""});
      continue;
    }
    // A last state of "sending" means no outcome was noted after it. With an empty detail, the
    // table then reads "its sending was cut off: it may have arrived; ...".
    const bool unconfirmed = s->second.state == "sending" || s->second.state == "unconfirmed";
    const std::string state = unconfirmed ? "unconfirmed" : s->second.state;
    std::string detail = s->second.detail;
    if (unconfirmed)
      detail = (detail.empty() ? "its sending was cut off" : detail) +
               ": it may have arrived; `send --resend-unconfirmed` sends it again";
    text += csvLine({m.file, m.to, state, s->second.time, detail});
  }
  return text;
}

}  // namespace yulora
