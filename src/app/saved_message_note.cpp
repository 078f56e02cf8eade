/*
 * Tells the user what can be made of a message just saved, and for a desktop user tries to make
 * the web page at once. fileSaved prints the commands and, if there is a desktop folder, goes on
 * to writeGreetingPage. That reads the message back from the drive, builds the page if it can and
 * ends with one desktop notice, worded by whether the page was made.
 */
#include "app/saved_message_note.h"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "app/page/web_page.h"
#include "app/program_files.h"
#include "core/drive_folder.h"
#include "greeting/name_file.h"
#include "host/desktop_notice.h"
#include "system/program_stop.h"
#include "system/shell_word.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

bool hasWebBuild(const fs::path& webBuild) {
  std::error_code ec;
  // A missing folder counts as no build instead of throwing.
  return fs::is_regular_file(webBuild / "yulora.wasm", ec);
}

// What the commands it suggests add to name the disk played: nothing for the program's own.
std::string diskOption(const fs::path& disk) {
  std::error_code ec;
  // Compares the folders themselves and not their spelling, so a relative path or a link to the
  // program's disk also needs no option. If the comparison fails, the result is false and the disk
  // is named.
  if (fs::equivalent(disk, defaultDisk(), ec)) return "";
  return " --disk " + shellWord(disk.string());
}

}  // namespace

// Every command it prints runs as printed, whatever the paths and the message hold.
void SavedMessageNote::fileSaved(const Machine&, const fs::path& file) {
  const std::string disk = diskOption(drive_.disk);
  const std::string yulora = programCommand();
  std::printf(
      "yulora: the message is saved in %s; to make a greeting disk of it, run: %s "
      "create-disk DIR%s (or, for a web page that plays it: %s create-disk --web "
      "greeting.html%s)\n",
      file.c_str(), yulora.c_str(), disk.c_str(), yulora.c_str(), disk.c_str());
  // Output to a pipe is held back in a buffer, and the show goes on after this, so without the
  // flush the line could appear much later.
  std::fflush(stdout);
  if (!desktopFolder_.empty()) writeGreetingPage();
}

void SavedMessageNote::writeGreetingPage() {
  const std::optional<Message> saved = savedMessage(drive_);
  if (!saved) return;  // gone again since it was saved: there is nothing to make
  const std::string message = saved->text();
  const fs::path video = desktopFolder_ / "greeting.mp4";
  // The path and the message go through shellWord because the user pastes this line into a shell;
  // diskOption quotes its own path.
  const std::string makeVideo = programCommand() + " record " + shellWord(video.string()) +
                                diskOption(drive_.disk) + " --message " + shellWord(message);
  WebPageRequest request;
  request.out = desktopFolder_ / "greeting.html";
  request.programDisk = drive_;
  request.webBuild = defaultWebBuild();
  // Set only after makeWebPage has returned, so an empty name below means there is no page, either
  // for want of a web build or because of a ProgramStop.
  std::string page;
  if (hasWebBuild(request.webBuild)) {
    try {
      std::error_code ec;
      fs::create_directories(desktopFolder_, ec);
      makeWebPage(request);
      page = request.out.string();
    } catch (const ProgramStop& e) {
      std::fprintf(stderr, "yulora: no greeting page: %s\n", e.what());
    }
  }
  if (!page.empty()) {
    std::fprintf(stderr, "yulora: greeting page written to %s; for a video, run: %s\n",
                 page.c_str(), makeVideo.c_str());
    notifyDesktop("Greeting saved as a web page",
                  page + " plays the show with your message in any browser: send it as it is."
                         "\nFor a video, run: " + makeVideo);
  } else {
    notifyDesktop("Greeting message saved",
                  "For a video of the show with your message, run: " + makeVideo);
  }
}

}  // namespace yulora
