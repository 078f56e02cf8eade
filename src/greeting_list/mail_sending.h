#pragma once

#include <filesystem>

#include "greeting_list/list_errors.h"
#include "greeting_list/mails_outcome.h"
#include "host/mail/smtp_session.h"

namespace yulora {

// One run of `yulora send OUTDIR --smtp URL`.
struct SendRequest {
  std::filesystem::path outDir;
  SmtpSettings smtp;
  int perMinute = 30;  // 0: as fast as the server takes them
  bool resendUnconfirmed = false;
};

// Sends every prepared mail of the folder that is not sent yet, one connection for all, at the
// pace asked, trying a mail again after a temporary failure with growing waits; notes each in
// the folder's journal and sent.csv. A mail whose earlier sending was cut off is reported and
// sent again only when asked. Returns how it went: AllDone when every mail is sent,
// RowsRefused when every mail but those of refused rows is, SomeFailed when one is not
// (failed, unconfirmed) or the server cannot be used, Stopped when the user stopped it, after
// the mail in flight. Throws MailError when the folder holds no mails or its journal cannot be
// kept.
MailsOutcome sendMails(const SendRequest& request);

}  // namespace yulora
