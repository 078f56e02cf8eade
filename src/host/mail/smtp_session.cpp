/*
 * Sends mails one at a time through libcurl's SMTP client and sorts each ending into sent,
 * temporary, permanent, unconfirmed or fatal. smtpSettingsProblem parses the address and reports
 * the first rule it breaks; the constructor does not call it, so that check is the caller's to
 * make. A send resets the one easy handle, sets its options afresh, lets readUpload feed the mail
 * while watchReplies collects the server's lines, and then judges the result code, the last status
 * and how much of the mail was read.
 */
#include "host/mail/smtp_session.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace yulora {

namespace {

void startCurl() {
  // Threads that come second wait here until curl_global_init has finished, since it must precede
  // other use of libcurl.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

struct UrlParts {
  std::string scheme, host;
};

UrlParts partsOf(const std::string& url) {
  UrlParts p;
  CURLU* u = curl_url();
  // With flags 0 libcurl guesses no scheme, so an address without one does not parse. Both parts
  // then stay empty, and smtpSettingsProblem reports a wrong scheme.
  if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* text = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &text, 0) == CURLUE_OK) p.scheme = lowerCase(text);
    curl_free(text);
    // Cleared because the scheme's text is already freed: should reading the host fail, the second
    // curl_free must not get it again.
    text = nullptr;
    if (curl_url_get(u, CURLUPART_HOST, &text, 0) == CURLUE_OK) p.host = lowerCase(text);
    curl_free(text);
  }
  curl_url_cleanup(u);
  return p;
}

bool loopback(const std::string& host) {
  return host == "localhost" || host.starts_with("127.") || host == "[::1]";
}

// The mail as libcurl reads it, and whether it read it all.
struct Upload {
  const std::string* bytes = nullptr;
  std::size_t at = 0;
};

std::size_t readUpload(char* to, std::size_t size, std::size_t count, void* opaque) {
  auto* u = static_cast<Upload*>(opaque);
  // Hands over what fits and moves on: with a 65536-byte buffer, a 100000-byte mail goes as 65536,
  // then 34464, then 0, which libcurl takes as the end.
  const std::size_t n = std::min(size * count, u->bytes->size() - u->at);
  std::memcpy(to, u->bytes->data() + u->at, n);
  u->at += n;
  return n;
}

// The server's replies as they come: only what the server says, never what is said to it
// (the login goes that way).
struct Replies {
  std::string last;
  std::string refusal;  // the first reply that refused something: what the failure was
};

int watchReplies(CURL*, curl_infotype type, char* data, std::size_t size, void* opaque) {
  if (type != CURLINFO_HEADER_IN) return 0;
  auto* replies = static_cast<Replies*>(opaque);
  std::string line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.empty()) return 0;
  replies->last = line;
  // Later lines overwrite last, so the first refusal is kept apart: after "550 no such user" and
  // "221 bye", last is the 221 and refusal still the 550.
  if (replies->refusal.empty() && (line[0] == '4' || line[0] == '5')) replies->refusal = line;
  return 0;
}

}  // namespace

std::string smtpSettingsProblem(const SmtpSettings& s) {
  startCurl();
  const UrlParts p = partsOf(s.url);
  if (p.scheme != "smtp" && p.scheme != "smtps")
    return "--smtp must be smtps://HOST[:465] or smtp://HOST[:587]";
  if (p.host.empty()) return "--smtp names no host";
  if (s.insecurePlain && p.scheme != "smtp") return "--insecure-plain is for smtp:// only";
  // Without TLS the login and the mails cross the network readable: only to this computer.
  if (s.insecurePlain && !loopback(p.host))
    return "--insecure-plain is for a relay on this computer only (localhost, 127.0.0.1)";
  return {};
}

struct SmtpSession::Curl {
  CURL* handle = nullptr;
  ~Curl() {
    // The handle is null when curl_easy_init failed: the constructor throws, and curl_ is
    // destroyed all the same.
    if (handle) curl_easy_cleanup(handle);
  }
};

SmtpSession::SmtpSession(const SmtpSettings& settings)
    : settings_(settings), curl_(std::make_unique<Curl>()) {
  startCurl();
  curl_->handle = curl_easy_init();
  if (!curl_->handle) throw std::runtime_error("libcurl did not start");
}

// Defaulted here, where Curl is a complete type, because unique_ptr has to delete it.
SmtpSession::~SmtpSession() = default;

SmtpResult SmtpSession::send(const std::string& from, const std::string& to,
                             const std::string& mail) {
  CURL* c = curl_->handle;
  const SmtpSettings& s = settings_;
  // Clears the last mail's options but keeps the open connection, so that the next mail can reuse
  // it.
  curl_easy_reset(c);
  curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
  curl_easy_setopt(c, CURLOPT_USE_SSL, s.insecurePlain ? CURLUSESSL_NONE : CURLUSESSL_ALL);
  if (!s.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  }
  if (!s.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeoutSeconds));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(s.timeoutSeconds));
  // A connection that stalls midway is given up as one that does not answer.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(s.timeoutSeconds));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const std::string sender = "<" + from + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.c_str());
  // libcurl keeps only a pointer to this list, so it is freed after the transfer, not before.
  curl_slist* rcpt = curl_slist_append(nullptr, ("<" + to + ">").c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  Upload upload{&mail};
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(c, CURLOPT_READDATA, &upload);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.size()));
  Replies replies;
  // The debug function is called only while CURLOPT_VERBOSE is on, so all three options belong
  // together.
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watchReplies);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &replies);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  // Zeroed so that an empty first byte means libcurl wrote no message; why then takes the general
  // text for the code.
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(c);
  curl_slist_free_all(rcpt);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  const std::string why = error[0] ? error : curl_easy_strerror(code);
  const std::string& reply = code == CURLE_OK ? replies.last : replies.refusal;
  switch (code) {
    case CURLE_OK:
      return {SmtpOutcome::Sent, reply};
    case CURLE_LOGIN_DENIED:
      throw SmtpFatal("the server refused the login" +
                      (s.user.empty() ? std::string() : " of " + s.user) +
                      (reply.empty() ? "" : ": " + reply));
    case CURLE_USE_SSL_FAILED:
      throw SmtpFatal(
          "the server offers no STARTTLS, and the mails and the login would cross "
          "the network readable; use smtps:// or another server");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
      throw SmtpFatal("no safe connection to the server: " + why +
                      " (a private authority's certificate goes in with --ca-file)");
    default:
      break;
  }
  // A last reply of 550 is Permanent, 451 Temporary. A 354, the go-ahead for the mail's text,
  // passes both tests and leaves the case to what follows.
  if (status >= 500) return {SmtpOutcome::Permanent, reply.empty() ? why : reply};
  if (status >= 400) return {SmtpOutcome::Temporary, reply.empty() ? why : reply};
  // No reply to a mail sent whole: it may have been taken.
  const bool whole = upload.at == mail.size() && !mail.empty();
  // Of a 5000-byte mail, a timeout after 3000 bytes were read gives Temporary; after all 5000 it
  // gives Unconfirmed, since sending again could deliver the mail twice.
  if (whole && (code == CURLE_OPERATION_TIMEDOUT || code == CURLE_RECV_ERROR ||
                code == CURLE_GOT_NOTHING || code == CURLE_SEND_ERROR))
    return {SmtpOutcome::Unconfirmed, why};
  return {SmtpOutcome::Temporary, why};
}

}  // namespace yulora
