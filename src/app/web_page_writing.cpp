/*
 * Makes the page through makeWebPage and reports it on standard output. The wasm file is checked
 * first, so a missing browser build ends in a PageError before any work is done. Exceptions from
 * makeWebPage pass through, which means the success lines appear only once the page is written.
 */
#include "app/web_page_writing.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/exit_codes.h"
#include "app/page/page_error.h"

namespace yulora {

namespace {

// Without the program built for the browser no page can be made: say how to get it.
void checkWebBuild(const std::filesystem::path& webBuild) {
  // With an error_code, a folder that cannot be examined counts as a missing build instead of
  // throwing a filesystem error.
  std::error_code ec;
  if (std::filesystem::is_regular_file(webBuild / "yulora.wasm", ec)) return;
  throw PageError("no program built for the browser in " + webBuild.string() +
                  "; in the source folder `make web` builds it (into build/web, with "
                  "Emscripten, which it installs), or give one with --web-build DIR; "
                  "the installed package carries it");
}

}  // namespace

int writeWebPage(const WebPageRequest& request) {
  checkWebBuild(request.webBuild);
  const auto size = makeWebPage(request);
  // Decimal megabytes: 2500000 bytes print as 2.50 MB.
  std::printf("%s written: %.2f MB, one file that plays in any browser\n", request.out.c_str(),
              static_cast<double>(size) / 1e6);
  if (!request.previewFile.empty())
    std::printf("%s written: host it beside the page, at %s\n", request.previewFile.c_str(),
                request.previewUrl.c_str());
  return kExitDone;
}

}  // namespace yulora
