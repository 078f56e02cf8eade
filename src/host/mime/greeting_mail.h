#pragma once

#include <cstdint>
#include <string>

namespace yulora {

// One mailbox: the name shown (may be empty) and the address itself.
struct MailAddress {
  std::string name;
  std::string address;
};

// The one mailbox that text names, as a mail's header writes it ("Ann <ann@example.org>" or
// "ann@example.org"). Throws std::invalid_argument saying why it is none: several, a group,
// no "@", no domain, a blank or a control character in the address.
MailAddress parseMailAddress(const std::string& text);

// A greeting's mail: the preview that plays in the mail, and either a link to the hosted
// page or the greeting attached.
struct GreetingMail {
  MailAddress from, to;
  std::string subject;
  std::string messageId;  // without the angle brackets
  std::int64_t date = 0;  // seconds since 1970, UTC
  std::string link;       // empty: the greeting is attached
  std::string preview;    // the GIF's bytes
  std::string attachmentName, attachmentType, attachment;
};

// The mail as a mail server takes it: lines ending in CR LF, none longer than 998 bytes, every
// header a server and a spam filter look for, non-ASCII headers as RFC 2047 words, and a
// Content-Transfer-Encoding on every part. multipart/alternative of a short text and an HTML
// part that shows the preview (by its Content-ID, nothing fetched from anywhere) and the link;
// without a link, inside multipart/mixed with the attachment. Throws std::invalid_argument
// when an address is not one.
std::string composedMail(const GreetingMail& mail);

}  // namespace yulora
