/*
 * Builds a greeting page by splicing the packed message between two fixed pieces of text, which
 * saves filling the whole template for each message. The first call to page() finds those pieces
 * in a probe page, then proves them against a second page made whole. When the place is not unique
 * or the proof does not match, GreetingPages makes each page in full.
 */
#include "app/page/greeting_page_template.h"

#include "app/page/page_error.h"
#include "greeting/greeting_disk.h"
#include "greeting/name_file.h"
#include "greeting_list/greetings_manifest.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPartLimit = 256u << 20;

std::string hashOf(const fs::path& file) {
  try {
    return contentHash(readWholeFile(file, kPartLimit, "part of the page"));
  } catch (const FileError& e) {
    throw PageError(e.what());
  }
}

// The message as the page holds it: its NAME.DAT, packed, in quotes.
std::string packedMessage(const Message& message) {
  const std::vector<std::uint8_t> bytes = nameFileBytes(message);
  return "\"" + packedFile(bytes) + "\"";
}

// Two messages unlike in every line and in length, to find the place by and to check it with.
const Message kProbe = {"MERRY", "CHRISTMAS", "TO ALL"};
const Message kCheck = {"", "HO'HO-HO", "SEASON'S"};

}  // namespace

// The page maker checks the disk and the browser build; the fingerprint names what it read.
GreetingPageTemplate::GreetingPageTemplate(const DriveDirs& programDisk, const fs::path& webBuild,
                                           const std::string& previewUrl)
    : pages_(programDisk, webBuild, previewUrl) {
  // A hash of the joined hashes, taken in a fixed order, so an unchanged disk and build give the
  // same fingerprint.
  std::string everything;
  for (const std::string& n : showPictureFiles())
    if (n != kProgramDiskMark) everything += hashOf(findOnDrive(programDisk, n));
  for (const char* part : {"yulora.js", "yulora.wasm", "page.html"})
    everything += hashOf(webBuild / part);
  fingerprint_ = contentHash(everything);
}

void GreetingPageTemplate::findPlace() const {
  const std::string probe = pages_.page(kProbe);
  const std::string message = packedMessage(kProbe);
  const std::size_t at = probe.find(message);
  // A missing or repeated place returns with both pieces empty, which page() takes as the sign to
  // make pages whole.
  if (at == std::string::npos || probe.find(message, at + 1) != std::string::npos) return;
  before_ = probe.substr(0, at);
  after_ = probe.substr(at + message.size());
  // The pieces must also fit a message of another length: if other text of the page depended on
  // the message, the two would differ.
  if (spliced(kCheck) != pages_.page(kCheck)) {
    before_.clear();
    after_.clear();
  }
}

std::string GreetingPageTemplate::spliced(const Message& message) const {
  const std::string packed = packedMessage(message);
  std::string page;
  page.reserve(before_.size() + packed.size() + after_.size());
  page += before_;
  page += packed;
  page += after_;
  return page;
}

std::string GreetingPageTemplate::page(const Message& message) const {
  // If findPlace throws, call_once leaves the flag unset and the next call tries again.
  std::call_once(finding_, [this] { findPlace(); });
  if (before_.empty()) return pages_.page(message);
  std::string page = spliced(message);
  // A spliced page does not pass through GreetingPages::page, so the size limit is applied here.
  if (page.size() > kGreetingPageLimit)
    throw PageError("the greeting page would be " + std::to_string(page.size()) +
                    " bytes, more than " + std::to_string(kGreetingPageLimit));
  return page;
}

}  // namespace yulora
