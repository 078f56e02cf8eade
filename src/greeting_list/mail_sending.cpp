/*
 * Sends a folder's prepared mails over one SMTP session, at a set pace, and records what became of
 * each. go picks the mails to send by their problem and their state in the journal, then hands
 * them one by one to sendOne, which retries temporary failures. Each mail's end goes through done,
 * which updates the journal, the counts, the progress and the table. The journal decides what a
 * later run sends again, so it is written before as well as after the exchange with the server.
 */
#include "greeting_list/mail_sending.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <thread>

#include "greeting_list/list_errors.h"
#include "greeting_list/outgoing_mail.h"
#include "greeting_list/row_progress.h"
#include "greeting_list/sent_journal.h"
#include "host/interrupt.h"
#include "host/mime/greeting_mail.h"
#include "system/file_error.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A temporary failure is tried again this often in all, after waits that double.
constexpr int kAttempts = 4;
// Four attempts have three waits between them: 1, 2 and 4 s, so 7 s in all.
constexpr auto kFirstRetryWait = std::chrono::seconds(1);
constexpr auto kSentTableEvery = std::chrono::seconds(1);
constexpr auto kLook = std::chrono::milliseconds(100);

// Waits until then, looking for Ctrl+C; false when it came.
bool waitUntil(Clock::time_point then) {
  while (Clock::now() < then) {
    if (interruptRequested()) return false;
    // Sleeps in short pieces so that Ctrl+C is noticed within about 100 ms, and never past the
    // time asked for.
    std::this_thread::sleep_for(std::min<Clock::duration>(kLook, then - Clock::now()));
  }
  return !interruptRequested();
}

class Sending {
 public:
  explicit Sending(const SendRequest& r) : r_(r), outbox_(r.outDir), journal_(r.outDir) {}
  MailsOutcome go();

 private:
  // Sends one mail; false when sending must stop.
  bool sendOne(SmtpSession& session, const PreparedMail& m);
  void writeTable(bool now);
  void done(const PreparedMail& m, const char* state, const std::string& detail);

  // Held by reference, so the request must outlive this object.
  const SendRequest& r_;
  Outbox outbox_;
  SentJournal journal_;
  // Empty until go fills it; done and sendOne use it unchecked and so must run after that.
  std::optional<RowProgress> progress_;
  Clock::time_point tableWritten_{};
  int sent_ = 0, failed_ = 0, unconfirmed_ = 0;
  std::string fatal_;
};

// Unless now is set, a call within a second of the last write does nothing, so go must end with a
// forced write to get the last states into the table.
void Sending::writeTable(bool now) {
  if (!now && Clock::now() - tableWritten_ < kSentTableEvery) return;
  try {
    replaceFile(r_.outDir / kSentFile, sentCsv(outbox_.mails(), journal_.states()));
  } catch (const FileError& e) {
    throw MailError(e.what());
  }
  tableWritten_ = Clock::now();
}

void Sending::done(const PreparedMail& m, const char* state, const std::string& detail) {
  // Noted first, so that the state is already in the journal if writing the table throws.
  journal_.note(m.file, state, detail);
  const std::string s = state;
  sent_ += s == "sent";
  failed_ += s == "failed";
  unconfirmed_ += s == "unconfirmed";
  progress_->rowDone(m.file + " (" + m.to + "): " + s + (detail.empty() ? "" : ": " + detail),
                     s != "sent");
  writeTable(false);
}

// A failed mail still gives true, since the next one can go on; false is for a fatal session error
// or Ctrl+C during a wait.
bool Sending::sendOne(SmtpSession& session, const PreparedMail& m) {
  std::string bytes, from, to;
  try {
    bytes = outbox_.composed(m);
    from = parseMailAddress(m.from).address;
    to = parseMailAddress(m.to).address;
  } catch (const MailError& e) {
    done(m, "failed", e.what());
    return true;
  } catch (const std::invalid_argument& e) {
    done(m, "failed", e.what());
    return true;
  }
  // Noted before anything goes out: if the program dies during the exchange, the next run finds
  // "sending" and knows the mail may have arrived. Composing and address errors come earlier and
  // go straight to "failed".
  journal_.note(m.file, "sending", "");
  auto wait = std::chrono::duration_cast<Clock::duration>(kFirstRetryWait);
  for (int attempt = 1;; ++attempt) {
    SmtpResult result;
    try {
      result = session.send(from, to, bytes);
    } catch (const SmtpFatal& e) {
      // Nothing went out: the next run sends it.
      done(m, "failed", e.what());
      fatal_ = e.what();
      return false;
    }
    switch (result.outcome) {
      case SmtpOutcome::Sent:
        done(m, "sent", result.reply);
        return true;
      case SmtpOutcome::Permanent:
        done(m, "failed", result.reply);
        return true;
      case SmtpOutcome::Unconfirmed:
        // Not tried again here, because a second sending could deliver the mail twice.
        done(m, "unconfirmed", "sent whole, but no reply came (" + result.reply + ")");
        return true;
      case SmtpOutcome::Temporary:
        break;
    }
    if (attempt == kAttempts) {
      done(m, "failed", result.reply + " (tried " + std::to_string(kAttempts) + " times)");
      return true;
    }
    progress_->say(
        "yulora send: " + m.file + ": " + result.reply + "; trying again in " +
            std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s",
        stderr);
    if (!waitUntil(Clock::now() + wait)) {
      // The last try was a temporary refusal, so "failed" replaces "sending" and the next run
      // sends the mail without needing resendUnconfirmed.
      done(m, "failed", result.reply + " (stopped before trying again)");
      return false;
    }
    wait *= 2;
  }
}

MailsOutcome Sending::go() {
  std::vector<const PreparedMail*> todo;
  int refused = 0, skipped = 0;
  for (const PreparedMail& m : outbox_.mails()) {
    if (!m.problem.empty()) {
      ++refused;
      continue;
    }
    // A mail the journal does not know has an empty state and is sent, as is one that failed
    // before.
    const auto s = journal_.states().find(m.file);
    const std::string state = s == journal_.states().end() ? "" : s->second.state;
    if (state == "sent") continue;
    if ((state == "sending" || state == "unconfirmed") && !r_.resendUnconfirmed) {
      ++skipped;
      std::fprintf(stderr,
                   "yulora send: %s (%s): unconfirmed: its sending at %s was cut off before the "
                   "server's reply, so it may have arrived; not sent again (--resend-unconfirmed "
                   "sends it)\n",
                   m.file.c_str(), m.to.c_str(), s->second.time.c_str());
      continue;
    }
    // The pointers rely on outbox_ keeping its mails in place until sending ends.
    todo.push_back(&m);
  }
  writeTable(true);
  progress_.emplace(static_cast<int>(todo.size()), 0, stdout, "mails");
  bool stopped = false;
  if (!todo.empty()) {
    SmtpSession session(r_.smtp);
    // The gap is one minute divided by the rate: 30 a minute gives 2 s. A rate of zero or less
    // means no pause.
    const auto gap =
        r_.perMinute > 0
            ? std::chrono::duration_cast<Clock::duration>(std::chrono::minutes(1)) / r_.perMinute
            : Clock::duration::zero();
    Clock::time_point next = Clock::now();
    for (const PreparedMail* m : todo) {
      if (!waitUntil(next)) {
        stopped = true;
        break;
      }
      // Set before sending, so the gap runs from start to start: with 2 s, a mail that takes 0.5 s
      // is followed 1.5 s later, and one that takes 3 s at once.
      next = Clock::now() + gap;
      if (!sendOne(session, *m) || interruptRequested()) {
        stopped = true;
        break;
      }
    }
  }
  progress_->finish();
  writeTable(true);
  // Mails never reached: of 10 to send, 6 sent, 1 failed and 1 unconfirmed leave 2.
  const int left = static_cast<int>(todo.size()) - sent_ - failed_ - unconfirmed_;
  if (!fatal_.empty()) std::fprintf(stderr, "yulora send: %s\n", fatal_.c_str());
  std::printf(
      "%d sent, %d failed, %d refused, %d unconfirmed, %d left; every row's state is in %s\n",
      sent_, failed_, refused, unconfirmed_ + skipped, left, (r_.outDir / kSentFile).c_str());
  // The order ranks the outcomes: Ctrl+C without a fatal error, then any mail not sent or skipped,
  // and refused rows only when all else went out.
  if (stopped && fatal_.empty() && interruptRequested()) return MailsOutcome::Stopped;
  if (sent_ != static_cast<int>(todo.size()) || skipped > 0) return MailsOutcome::SomeFailed;
  return refused > 0 ? MailsOutcome::RowsRefused : MailsOutcome::AllDone;
}

}  // namespace

MailsOutcome sendMails(const SendRequest& request) {
  // Installed before Sending opens the outbox and the journal, so that it is in place before any
  // mail goes out.
  installInterruptHandler();
  Sending s(request);
  return s.go();
}

}  // namespace yulora
