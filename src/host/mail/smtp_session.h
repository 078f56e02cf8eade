#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace yulora {

// How to reach the mail server.
struct SmtpSettings {
  std::string url;   // smtps://HOST[:465] or smtp://HOST[:587]
  std::string user;  // empty: no login
  std::string password;
  std::string caFile;          // a private authority's certificates; empty: the system's
  bool insecurePlain = false;  // smtp:// without STARTTLS: a relay on this computer only
  int timeoutSeconds = 60;     // the longest any wait on the server may take
};

// What became of one mail.
enum class SmtpOutcome {
  Sent,         // the server took it
  Temporary,    // not taken, worth trying again (a 4xx reply, a dropped or refused connection)
  Permanent,    // refused for good (a 5xx reply)
  Unconfirmed,  // sent whole, but no reply came: it may have arrived
};

struct SmtpResult {
  SmtpOutcome outcome = SmtpOutcome::Temporary;
  std::string reply;  // the server's last reply, or what went wrong
};

// A failure that stops all sending, not just one mail: the login refused, no STARTTLS, a
// certificate that does not check out.
struct SmtpFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Why the address and options cannot reach a server safely; empty when they can.
std::string smtpSettingsProblem(const SmtpSettings& settings);

// One connection to the server, kept open from mail to mail, through libcurl's SMTP.
class SmtpSession {
 public:
  explicit SmtpSession(const SmtpSettings& settings);
  ~SmtpSession();
  SmtpSession(const SmtpSession&) = delete;
  SmtpSession& operator=(const SmtpSession&) = delete;

  // Sends the mail (its bytes, lines ending in CR LF) from one address to one. Throws
  // SmtpFatal when nothing can be sent with these settings.
  SmtpResult send(const std::string& from, const std::string& to, const std::string& mail);

 private:
  struct Curl;
  SmtpSettings settings_;
  std::unique_ptr<Curl> curl_;
};

}  // namespace yulora
