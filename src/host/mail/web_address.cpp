#include "host/mail/web_address.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace yulora {

namespace {

struct UrlFree {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

[[noreturn]] void refuse(const std::string& url, const std::string& why) {
  throw std::invalid_argument("\"" + url + "\" is not where a page can be hosted: " + why);
}

// A part of the address; empty when it has none.
std::string part(CURLU* u, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return {};
  std::string s = text;
  curl_free(text);
  return s;
}

// A file name as one step of a path.
std::string escaped(const std::string& name) {
  char* text = curl_easy_escape(nullptr, name.c_str(), static_cast<int>(name.size()));
  if (!text) throw std::runtime_error("out of memory");
  std::string s = text;
  curl_free(text);
  return s;
}

// The address with another path; the folder part is kept as the sender wrote it.
std::string withPath(CURLU* u, const std::string& url, const std::string& path, bool query) {
  Url copy(curl_url_dup(u));
  if (!copy || curl_url_set(copy.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
    refuse(url, "its path cannot take " + path);
  if (!query) curl_url_set(copy.get(), CURLUPART_QUERY, nullptr, 0);
  return part(copy.get(), CURLUPART_URL);
}

}  // namespace

HostedPage hostedPage(const std::string& url, const std::string& pageName,
                      const std::string& previewName) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\')
      refuse(url, "it holds a blank, a control character, a quote, < > or \\");
  Url u(curl_url());
  if (!u) throw std::runtime_error("out of memory");
  // No scheme is guessed: "example.org/x" is a mistake to say, not an address to fix up.
  if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    refuse(url, "it is no web address (as https://example.org/greeting.html)");
  const std::string scheme = part(u.get(), CURLUPART_SCHEME);
  if (scheme != "https" && scheme != "http") refuse(url, "it must start with https:// or http://");
  if (part(u.get(), CURLUPART_HOST).empty()) refuse(url, "it names no host");
  // A link goes to every recipient: a login in it would go with it.
  if (!part(u.get(), CURLUPART_USER).empty() || !part(u.get(), CURLUPART_PASSWORD).empty())
    throw std::invalid_argument(
        "a page's address cannot hold a user name or password: every recipient would get them");
  if (!part(u.get(), CURLUPART_FRAGMENT).empty() || url.find('#') != std::string::npos)
    refuse(url, "it holds a # part, where each link carries its own message");
  std::string path = part(u.get(), CURLUPART_PATH);
  if (path.empty()) path = "/";
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  HostedPage hosted;
  hosted.page = path.back() == '/' ? withPath(u.get(), url, folder + escaped(pageName), true)
                                   : part(u.get(), CURLUPART_URL);
  hosted.preview = withPath(u.get(), url, folder + escaped(previewName), false);
  return hosted;
}

}  // namespace yulora
