/*
 * Wraps the page maker and computes a fingerprint of the inputs its pages are built from: the
 * show's picture files and the browser build. Construction reads and hashes those files once;
 * page() then just passes the message lines on.
 */
#include "app/greeting_page_template.h"

#include "app/greetings_manifest.h"
#include "greeting/greeting_disk.h"
#include "machine/file_error.h"
#include "machine/program_exit.h"
#include "machine/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// 256 MiB, the most that is read of any one file.
constexpr std::size_t kPartLimit = 256u << 20;

std::string hashOf(const fs::path& file) {
  try {
    return contentHash(readWholeFile(file, kPartLimit, "part of the page"));
  } catch (const FileError& e) {
    // A read failure leaves the constructor as a ProgramExit with code 1.
    throw ProgramExit{1, e.what()};
  }
}

}  // namespace

// The page maker checks the disk and the browser build; the fingerprint names what it read.
GreetingPageTemplate::GreetingPageTemplate(const DriveDirs& programDisk, const fs::path& webBuild)
    : pages_(programDisk, webBuild) {
  // The hashes are joined in a fixed order and hashed again, so reordering or adding parts changes
  // the fingerprint even when no file has changed.
  std::string everything;
  for (const std::string& n : showPictureFiles())
    if (n != kProgramDiskMark)
      everything += hashOf(DosFiles(programDisk, programDisk.disk).resolve(n));
  for (const char* part : {"yulora.js", "yulora.wasm", "page.html"})
    everything += hashOf(webBuild / part);
  fingerprint_ = contentHash(everything);
}

std::string GreetingPageTemplate::page(const std::array<std::string, 3>& lines) const {
  return pages_.page(lines);
}

}  // namespace yulora
