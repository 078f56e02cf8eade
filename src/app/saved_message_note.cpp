#include "app/saved_message_note.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "app/options.h"

namespace yulora {

void SavedMessageNote::fileSaved(const Machine&, const std::filesystem::path& file) {
  std::error_code ec;
  const bool besideProgram = std::filesystem::equivalent(programDisk_, defaultDisk(), ec);
  const std::string disk = besideProgram ? "" : " --disk " + programDisk_.string();
  std::printf(
      "yulora: the message is saved in %s; to make a greeting disk of it, run: yulora "
      "create-disk DIR%s (or, for a web page that plays it: yulora create-disk --web "
      "greeting.html%s)\n",
      file.c_str(), disk.c_str(), disk.c_str());
  std::fflush(stdout);
}

}  // namespace yulora
