#pragma once

namespace yulora {

// How a run over a folder's mails (writing them as files, sending them) ended.
enum class MailsOutcome {
  AllDone,      // every mail written or sent
  RowsRefused,  // every mail but those of rows the list made unsendable
  SomeFailed,   // a mail could not be composed, written or sent, or its sending is unconfirmed
  Stopped,      // the user stopped it, after the mail in flight
};

}  // namespace yulora
