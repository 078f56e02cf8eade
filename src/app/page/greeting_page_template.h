#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "app/page/web_page.h"
#include "system/drive_folders.h"

namespace yulora {

// The one-file greeting page for any message: its parts (the program built for the browser,
// the pictures, the picture shown before the show) are made once, and each page is the
// template with its message written in, the page `create-disk --web` makes of that message.
// The message's place is found once, with the first page: a page is then the text before it,
// the message packed as the page holds it, and the text after.
class GreetingPageTemplate {
 public:
  // Reads the program built for the browser and the program disk's pictures, and plays a
  // greeting through headless as the page will. Throws PageError saying why it cannot.
  // previewUrl: where a hosted page's preview picture is (GreetingPages).
  GreetingPageTemplate(const DriveDirs& programDisk, const std::filesystem::path& webBuild,
                       const std::string& previewUrl = {});

  // The page of a message already kept as the typing screen keeps it.
  std::string page(const Message& message) const;

  // Names all that makes the pages besides the message: a different one makes other pages.
  const std::string& fingerprint() const { return fingerprint_; }

 private:
  std::string spliced(const Message& message) const;
  void findPlace() const;

  GreetingPages pages_;
  std::string fingerprint_;
  // Around the message; both empty when its place could not be told, and every page is then
  // made whole.
  mutable std::once_flag finding_;
  mutable std::string before_, after_;
};

}  // namespace yulora
