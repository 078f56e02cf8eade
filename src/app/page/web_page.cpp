#include "app/page/web_page.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/exit_codes.h"
#include "app/page/page_error.h"
#include "app/page/page_policy.h"
#include "app/page/page_text.h"
#include "app/page/smallest_zlib.h"
#include "app/page/title_picture.h"
#include "app/program_files.h"
#include "app/show_runner.h"
#include "core/drive_folder.h"
#include "graphics/picture_file.h"
#include "greeting/greeting_disk.h"
#include "greeting/name_file.h"
#include "greeting_list/base64_text.h"
#include "host/headless_backend.h"
#include "image/monitor_image.h"
#include "image/png_writer.h"
#include "machine/dos_files.h"
#include "machine/machine.h"
#include "show/show_loop.h"
#include "show/startup.h"
#include "system/html_text.h"
#include "system/leftovers.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"
#include "system/temporary_names.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw PageError(why);
}

std::string base64(const std::vector<std::uint8_t>& data) {
  return base64Text(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

// Bytes as the pixels of a PNG, this many to a row: the page unpacks them with the browser's
// own decompression where it has it, else as a picture.
constexpr int kPackedRow = 4096;

std::string packed(std::string_view bytes) {
  const std::vector<std::uint8_t> png = bytesPng(bytes, kPackedRow, smallestZlib);
  return "png:" + std::to_string(bytes.size()) + ":" +
         pageText({reinterpret_cast<const char*>(png.data()), png.size()});
}

std::string packed(const std::vector<std::uint8_t>& bytes) {
  return packed(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Below this size a file is kept as it is: the message, which the browser writes itself.
constexpr std::size_t kSmallFile = 1024;

// A small part may stand in several places (the picture: the cover and the preview).
void replaceEvery(std::string& page, const std::string& place, const std::string& with) {
  if (page.find(place) == std::string::npos)
    throw std::runtime_error("the page template has no place for " + place);
  for (std::size_t at = 0; (at = page.find(place, at)) != std::string::npos; at += with.size())
    page.replace(at, place.size(), with);
}

void replaceOnce(std::string& page, const std::string& place, const std::string& with) {
  const std::size_t at = page.find(place);
  if (at == std::string::npos || page.find(place, at + 1) != std::string::npos)
    throw std::runtime_error("the page template has no single place for " + place);
  page.replace(at, place.size(), with);
}

// The largest of the browser build's files the page takes in: far above what they are.
constexpr std::size_t kLargestWasm = 64u << 20;
constexpr std::size_t kLargestScript = 16u << 20;
constexpr std::size_t kLargestTemplate = 1u << 20;

std::vector<std::uint8_t> readBytes(const fs::path& file, std::size_t limit,
                                    const std::string& kind) {
  try {
    return readWholeFile(file, limit, kind);
  } catch (const FileError& e) {
    refuse(e.what());
  }
}

std::string readText(const fs::path& file, std::size_t limit, const std::string& kind) {
  const auto bytes = readBytes(file, limit, kind);
  return {bytes.begin(), bytes.end()};
}

// A folder of our own that is gone again when the page is made, or not, or a signal ends the
// program; its name tells a later run whose it was, should this one be killed.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    removeLeftoversIn(temp);
    std::string pattern = (temp / (ownedName("yulora-web") + "XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
      refuse("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
    held_ = holdTemporaryName(path_.c_str(), TemporaryKind::Folder);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    releaseTemporaryName(held_);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  int held_ = -1;
};

// Plays the disk headless as the page will: a greeting to its end, the whole program up to
// its first wait for a key.
void playThrough(const fs::path& disk, WebPageKind kind) {
  ShowOptions o;
  o.disk = disk;
  o.headless = true;
  o.passes = 1;
  MachineSetup setup;
  setup.disk = driveFolder(disk);
  setup.driveA = setup.disk;
  HeadlessBackend backend;
  std::optional<std::string> said;
  std::optional<Machine> machine;
  const auto keepFirst = [&](const std::exception& e) {
    if (!said) said = e.what();
  };
  const std::exception_ptr end = runShow(o, setup, backend, keepFirst, machine);
  const bool waitsForKeys = kind == WebPageKind::Program && exitCodeOf(end) == kExitOutOfKeys;
  if (end && !waitsForKeys) refuse("the disk does not play through: " + *said);
}

// The title picture as a PNG: the page's cover and its preview.
std::vector<std::uint8_t> titleCover(const fs::path& disk) {
  const TitlePicture title = titlePicture(disk);
  return indexedPngBytes(screenImage(title.screen), title.palette, smallestZlib);
}

// The same picture for a link's preview beside a hosted page: the monitor's 4:3, large
// enough for a chat's or a mail's big picture.
std::vector<std::uint8_t> previewPicture(const fs::path& disk) {
  const TitlePicture title = titlePicture(disk);
  return indexedPngBytes(monitorImage(title.screen), title.palette);
}

// The page's disk in a scratch folder: the show's pictures and, for a greeting, NAME.DAT.
void stageDisk(const WebPageRequest& r, const fs::path& disk) {
  std::vector<std::string> missing;
  for (const std::string& n : showPictureFiles()) {
    const bool wanted = r.kind == WebPageKind::Program || n != kProgramDiskMark;
    const fs::path from = findOnDrive(r.programDisk, n);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
      missing.push_back(n);
      continue;
    }
    try {
      if (wanted) replaceFile(disk / n, readShowDiskFile(from, n), false);
    } catch (const FileError& e) {
      refuse(e.what());
    }
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    refuse("the program disk " + r.programDisk.disk.string() + " lacks " + names);
  }
  if (r.kind == WebPageKind::Program) return;
  const std::optional<Message> message = r.message ? r.message : savedMessage(r.programDisk);
  if (!message)
    refuse(r.programDisk.disk.string() + " has no complete " + kNameFile +
           " (three message lines); give the message with --message \"LINE 1/LINE 2/LINE 3\" "
           "or save one with the greeting menu's \"1. Create a Greeting Disk\" first");
  // As the greeting disk screen saves it, so that the page is the one the whole program makes
  // in a browser for the same message.
  DosFiles files(driveFolder(disk), driveFolder(disk));
  WriteNameFile(files, *message);
}

// Writes beside the target and renames into place, so that a failure leaves nothing.
void writeWhole(const fs::path& out, const std::string& text) {
  try {
    replaceFile(out, text);
  } catch (const FileError& e) {
    refuse(e.what());
  }
}

}  // namespace

std::string packedFile(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() < kSmallFile ? base64(bytes) : packed(bytes);
}

PackedDisk packDisk(const std::map<std::string, std::vector<std::uint8_t>>& files) {
  PackedDisk disk;
  std::string together;
  for (const auto& [name, bytes] : files) {
    if (bytes.size() < kSmallFile || name == kProgramDiskMark) {
      disk.files[name] = packedFile(bytes);
      continue;
    }
    disk.files[name] = "in:" + std::to_string(together.size()) + ":" + std::to_string(bytes.size());
    together.append(bytes.begin(), bytes.end());
  }
  if (!together.empty()) disk.pictures = packed(together);
  return disk;
}

std::string packedFiles(const std::map<std::string, std::string>& files) {
  std::string json = "{";
  for (const auto& [name, data] : files)
    json += (json.size() > 1 ? ",\"" : "\"") + name + "\":\"" + data + "\"";
  return json + "}";
}

PackedWebParts packWebParts(const WebPageParts& parts) {
  PackedWebParts p;
  p.kind = parts.kind;
  p.title = htmlText(parts.title);
  p.script = packed(parts.script);
  p.scriptSource = policySource(parts.script);
  p.pageScript = packed(parts.pageScript);
  p.pageScriptSource = policySource(parts.pageScript);
  p.wasm = packed(parts.wasm);
  p.cover = base64(parts.cover);
  // Only a hosted page names its picture for link previews: they fetch no data: address.
  if (!parts.preview.empty()) {
    const std::string url = htmlText(parts.preview);
    p.preview = "\n<meta property=\"og:image\" content=\"" + url +
                "\">\n<meta name=\"twitter:card\" content=\"summary_large_image\">"
                "\n<meta name=\"twitter:image\" content=\"" +
                url + "\">";
  }
  if (!parts.pageTemplate.empty()) p.pageTemplate = packed(parts.pageTemplate);
  const PackedDisk disk = packDisk(parts.files);
  p.pictures = disk.pictures;
  p.files = packedFiles(disk.files);
  return p;
}

PageTemplate splitPageTemplate(std::string page) {
  const std::string open = "<script type=\"application/octet-stream\" id=\"yulora-page\">";
  const std::size_t at = page.find(open);
  const std::size_t end = at == std::string::npos ? at : page.find("</script>", at);
  if (end == std::string::npos)
    throw std::runtime_error("the page template has no script of its own");
  const std::size_t from = at + open.size();
  PageTemplate t;
  t.script = page.substr(from, end - from);
  page.replace(from, end - from, "@PAGE@");
  t.text = std::move(page);
  return t;
}

std::string fillWebPage(std::string page, const PackedWebParts& parts) {
  // The big parts go in last; none holds an @ that a place could be mistaken in.
  replaceEvery(page, "@TITLE@", parts.title);
  replaceEvery(page, "@PREVIEW@", parts.preview);
  replaceOnce(page, "@KIND@", parts.kind == WebPageKind::Program ? "program" : "greeting");
  replaceEvery(page, "@COVER@", parts.cover);
  replaceOnce(page, "@FILES@", parts.files);
  replaceOnce(page, "@TEMPLATE@", parts.pageTemplate);
  replaceOnce(page, "@PICTURES@", parts.pictures);
  replaceOnce(page, "@PAGE@", parts.pageScript);
  replaceOnce(page, "@WASM@", parts.wasm);
  replaceOnce(page, "@SCRIPT@", parts.script);
  // The policy names every script and style the page holds, and the program's script it
  // starts: nothing else may run. Nothing in them is a place, so they are whole by now.
  replaceOnce(page, "@SCRIPTS@",
              policySources(page, "<script>", "</script>") + " " + parts.pageScriptSource + " " +
                  parts.scriptSource);
  replaceOnce(page, "@STYLES@", policySources(page, "<style>", "</style>"));
  return page;
}

std::string fillWebPage(std::string page, const WebPageParts& parts) {
  return fillWebPage(std::move(page), packWebParts(parts));
}

fs::path defaultWebBuild() {
  return findProgramFiles(executableDir()).dir / "web";
}

namespace {

void checkSources(const DriveDirs& programDisk, const fs::path& webBuild) {
  std::error_code ec;
  if (!fs::is_directory(programDisk.disk, ec))
    refuse("the program disk " + programDisk.disk.string() + " is not a directory");
  for (const char* part : {"yulora.js", "yulora.wasm", "page.html"})
    if (!fs::is_regular_file(webBuild / part, ec))
      refuse("the program built for the browser is missing (" + (webBuild / part).string() +
             "); build it with `make web`, which needs emcc");
}

PageTemplate splitTemplate(const fs::path& webBuild) {
  std::string text = readText(webBuild / "page.html", kLargestTemplate, "page template");
  try {
    return splitPageTemplate(std::move(text));
  } catch (const std::runtime_error& e) {
    refuse((webBuild / "page.html").string() + ": " + e.what());
  }
}

// The program built for the browser, read before anything else: a file that cannot be taken
// is refused before the show is played and anything is packed.
PageTemplate readBrowserBuild(const fs::path& webBuild, WebPageParts& parts) {
  parts.script = readText(webBuild / "yulora.js", kLargestScript, "browser program's script");
  parts.wasm = readBytes(webBuild / "yulora.wasm", kLargestWasm, "browser program");
  return splitTemplate(webBuild);
}

void checkSize(const std::string& page) {
  if (page.size() > kGreetingPageLimit)
    refuse("the greeting page would be " + std::to_string(page.size()) + " bytes, more than " +
           std::to_string(kGreetingPageLimit));
}

}  // namespace

std::uintmax_t makeWebPage(const WebPageRequest& r) {
  checkSources(r.programDisk, r.webBuild);
  WebPageParts parts;
  const PageTemplate pageTemplate = readBrowserBuild(r.webBuild, parts);
  const ScratchDir scratch;
  stageDisk(r, scratch.path());

  parts.kind = r.kind;
  playThrough(scratch.path(), r.kind);
  parts.cover = titleCover(scratch.path());
  parts.preview = r.previewUrl;
  // The message stays the show's surprise: a link's preview does not give it away.
  parts.title = r.kind == WebPageKind::Program ? "Yulora" : "A holiday greeting for you";
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    if (entry.path().filename() != "PRINTER.PRN")
      parts.files[entry.path().filename().string()] =
          readBytes(entry.path(), kLargestPictureFile, "picture file");
  if (r.kind == WebPageKind::Program) parts.pageTemplate = pageTemplate.text;
  parts.pageScript = pageTemplate.script;
  const std::string page = fillWebPage(pageTemplate.text, parts);
  if (r.kind == WebPageKind::Greeting) checkSize(page);
  if (r.previewFile.empty()) {
    writeWhole(r.out, page);
  } else {
    try {
      ReplacedFiles both;
      both.stage(r.out, std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
      both.stage(r.previewFile, previewPicture(scratch.path()));
      both.commit();
    } catch (const FileError& e) {
      refuse(e.what());
    }
  }
  return page.size();
}

GreetingPages::GreetingPages(const DriveDirs& programDisk, const fs::path& webBuild,
                             const std::string& previewUrl) {
  checkSources(programDisk, webBuild);
  PageTemplate pageTemplate = readBrowserBuild(webBuild, parts_);
  const ScratchDir scratch;
  WebPageRequest r;
  r.programDisk = programDisk;
  r.message = Message{};
  stageDisk(r, scratch.path());
  // Every page plays as this one: the disk is checked once, as makeWebPage checks each.
  playThrough(scratch.path(), WebPageKind::Greeting);
  parts_.cover = titleCover(scratch.path());
  if (!previewUrl.empty()) preview_ = previewPicture(scratch.path());
  parts_.preview = previewUrl;
  parts_.title = "A holiday greeting for you";
  parts_.pageScript = std::move(pageTemplate.script);
  for (const std::string& n : showPictureFiles())
    if (n != kProgramDiskMark)
      pictures_[n] = readBytes(scratch.path() / n, kLargestPictureFile, "picture file");
  template_ = std::move(pageTemplate.text);
}

const GreetingPages::Packed& GreetingPages::packed() const {
  std::call_once(packing_, [this] {
    PackedDisk disk = packDisk(pictures_);
    packed_.parts = packWebParts(parts_);
    packed_.parts.pictures = std::move(disk.pictures);
    packed_.pictures = std::move(disk.files);
  });
  return packed_;
}

std::string GreetingPages::page(const Message& message) const {
  const Packed& p = packed();
  std::map<std::string, std::string> withMessage = p.pictures;
  withMessage[kNameFile] = packedFile(nameFileBytes(message));
  PackedWebParts parts = p.parts;
  parts.files = packedFiles(withMessage);
  std::string page = fillWebPage(template_, parts);
  checkSize(page);
  return page;
}

}  // namespace yulora
