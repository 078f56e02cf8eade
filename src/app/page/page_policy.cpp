/*
 * Hashes inline scripts and styles with SHA-256 for the page's policy. The browser hashes the
 * exact text between the tags, so blanks and line breaks count.
 */
#include "app/page/page_policy.h"

#include <nettle/sha2.h>

#include <cstdint>

#include "greeting_list/base64_text.h"

namespace yulora {

std::string policySource(std::string_view text) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  return "'sha256-" + base64Text({reinterpret_cast<const char*>(digest), sizeof digest}) + "'";
}

std::string policySources(std::string_view page, std::string_view open, std::string_view close) {
  std::string out;
  for (std::size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
    const std::size_t from = at + open.size();
    const std::size_t to = page.find(close, from);
    // An element that is never closed ends the scan; the sources found so far are kept.
    if (to == std::string_view::npos) break;
    const std::string source = policySource(page.substr(from, to - from));
    // Each source carries its own quotes, so this search matches only a whole one: two equal
    // scripts give one source.
    if (out.find(source) == std::string::npos) out += (out.empty() ? "" : " ") + source;
    at = to + close.size();
  }
  return out;
}

}  // namespace yulora
