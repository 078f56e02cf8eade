#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "greeting/message.h"
#include "system/drive_folders.h"

namespace yulora {

// What a page made by `yulora create-disk --web` or `yulora web-program` starts as.
enum class WebPageKind { Greeting, Program };

// The parts of one self-contained page: the program built for the browser and the files of
// its disk, with the picture it shows before the show starts.
struct WebPageParts {
  WebPageKind kind = WebPageKind::Greeting;
  std::string title;
  std::string script;      // the program's JavaScript
  std::string pageScript;  // the page's own, which the page starts from its bytes too
  std::vector<std::uint8_t> wasm;
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::vector<std::uint8_t> cover;  // the title picture as a PNG
  // Where a link's preview finds the picture: a hosted page's own address of it, else none
  // (the cover, in the page: shown by what opens the file, never fetched by a preview).
  std::string preview;
  // The whole program's page keeps the page template, to make greeting pages in the browser.
  std::string pageTemplate;
};

// The parts as the page holds them: the programs, the pictures and the template compressed
// as the pixels of a PNG, in the page's text ("png:LENGTH:" before it, app/page/page_text.h),
// the rest in base64. Packing is the slow part of making a page: parts packed once fill any
// number of pages.
struct PackedWebParts {
  WebPageKind kind = WebPageKind::Greeting;
  std::string title;  // as HTML text
  std::string script, pageScript, wasm, cover, pageTemplate;
  std::string preview;  // a hosted page's link-preview tags (its picture's address), else none
  // The program's script and the page's own as the page's policy names them.
  std::string scriptSource, pageScriptSource;
  // The greeting disk's pictures one after another, compressed (as PackedDisk's).
  std::string pictures;
  // A JSON object: name to base64, "png:LENGTH:" before a compressed one, "in:AT:LENGTH" for
  // one of the pictures.
  std::string files;
};
PackedWebParts packWebParts(const WebPageParts& parts);
// One file of the page's disk as the page holds it: a small one as it is, a larger one
// compressed.
std::string packedFile(const std::vector<std::uint8_t>& bytes);
// The files of a page's disk as the page holds them: the greeting disk's pictures (each but
// a small file and the program disk's mark, which a greeting page made from the page leaves
// out) compressed together, as the one part `pictures`, each named in `files` by where it is
// in it ("in:AT:LENGTH"); the others each on its own (packedFile).
struct PackedDisk {
  std::string pictures;
  std::map<std::string, std::string> files;
};
PackedDisk packDisk(const std::map<std::string, std::vector<std::uint8_t>>& files);
// The files as the page holds them, in name order.
std::string packedFiles(const std::map<std::string, std::string>& packed);

// The page template as `make web` leaves it, with the page's own script in it, taken apart:
// the template with the script's place (@PAGE@) where the script was, and the script. Throws
// std::runtime_error when the template holds no such script.
struct PageTemplate {
  std::string text;
  std::string script;
};
PageTemplate splitPageTemplate(std::string page);

// The page template with every part in its place. Throws std::runtime_error when the
// template lacks a place.
std::string fillWebPage(std::string page, const WebPageParts& parts);
std::string fillWebPage(std::string page, const PackedWebParts& parts);

// The program built for the browser, as `make web` leaves it beside the executable, or
// installed beside the program disk; unless given.
std::filesystem::path defaultWebBuild();

struct WebPageRequest {
  WebPageKind kind = WebPageKind::Greeting;
  std::filesystem::path out;
  DriveDirs programDisk;  // with the user's files, where the message is saved
  std::filesystem::path webBuild;
  // A greeting's message; none: the NAME.DAT saved on the program disk.
  std::optional<Message> message;
  // A page to be hosted: the address of its preview picture, which is written as previewFile
  // together with the page (both or neither).
  std::string previewUrl;
  std::filesystem::path previewFile;
};

// The most a greeting page may weigh, here and when the whole program makes one in a browser.
inline constexpr std::size_t kGreetingPageLimit = 600'000;

// Writes the page: checks that the disk plays as the page will play it, then writes out in
// one piece. Throws PageError saying why it cannot, with nothing written. Returns
// the page's size in bytes.
std::uintmax_t makeWebPage(const WebPageRequest& request);

// Greeting pages for many messages: the program, the pictures, the title picture and the
// template read once and packed for the first page, after which each page is only its message
// written in (the same page makeWebPage writes for that message). The constructor throws
// PageError as makeWebPage does. page() takes the message as the typing screen keeps it and
// does not check it; it throws PageError when the page would pass kGreetingPageLimit.
class GreetingPages {
 public:
  // previewUrl: as WebPageRequest's.
  GreetingPages(const DriveDirs& programDisk, const std::filesystem::path& webBuild,
                const std::string& previewUrl = {});
  std::string page(const Message& message) const;
  // With a preview address: the picture a link's preview shows, a PNG of the title picture
  // at the monitor's 4:3.
  const std::vector<std::uint8_t>& preview() const { return preview_; }

 private:
  // The parts as read, packed when a page first needs them: a run with no page to make (all
  // up to date) never waits for the compression.
  struct Packed {
    PackedWebParts parts;
    std::map<std::string, std::string> pictures;  // as the page's files name them (PackedDisk)
  };
  const Packed& packed() const;

  std::vector<std::uint8_t> preview_;
  std::string template_;
  WebPageParts parts_;
  std::map<std::string, std::vector<std::uint8_t>> pictures_;
  mutable std::once_flag packing_;
  mutable Packed packed_;
};

}  // namespace yulora
