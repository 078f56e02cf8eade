/*
 * Builds one self-contained HTML page out of a disk and the program compiled for the browser.
 * makeWebPage checks its inputs, stages a disk in a scratch folder, plays it headless for the
 * cover picture, then gathers the staged files, the script and the wasm into a WebPageParts that
 * fillWebPage puts into the template. Staging has to come first, because the play, the title and
 * the file list all read the scratch folder. Bad input ends in a ProgramExit with code 1 through
 * refuse, while a template with an absent or repeated place raises a runtime_error.
 */
#include "app/web_page.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/program_files.h"
#include "graphics/picture_file.h"
#include "greeting/greeting_disk.h"
#include "greeting/name_file.h"
#include "host/headless_backend.h"
#include "machine/dos_files.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "machine/regular_file.h"
#include "machine/replaced_files.h"
#include "machine/temporary_names.h"
#include "show/show_loop.h"
#include "show/startup.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// Code 1 keeps these refusals apart from code 3, which playThrough accepts as a wait for a key.
[[noreturn]] void refuse(const std::string& why) {
  throw ProgramExit{1, why};
}

// Packs three bytes into a 24-bit number and cuts it into four 6-bit digits. Bytes missing at the
// end count as zero and their digits become '=': the single byte 0x4D gives n = 0x4D0000, digits
// 19 and 16, so "TQ==".
std::string base64(const std::vector<std::uint8_t>& data) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const std::uint32_t n = (data[i] << 16) | (i + 1 < data.size() ? data[i + 1] << 8 : 0) |
                            (i + 2 < data.size() ? data[i + 2] : 0);
    out += digits[(n >> 18) & 63];
    out += digits[(n >> 12) & 63];
    out += i + 1 < data.size() ? digits[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? digits[n & 63] : '=';
  }
  return out;
}

// Works character by character into a new string, so the '&' of an entity just added is not
// escaped again.
std::string htmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Text placed inside a <script> element must not close it.
std::string scriptText(std::string s) {
  // In a script string "<\/" reads the same as "</", but the HTML parser no longer sees an end
  // tag. The step of 3 passes over the text just put in.
  for (std::size_t at = 0; (at = s.find("</", at)) != std::string::npos; at += 3)
    s.replace(at, 2, "<\\/");
  // "<!--" can change how the HTML parser looks for the end of the script, so it is broken up too;
  // here the replacement is 5 characters long.
  for (std::size_t at = 0; (at = s.find("<!--", at)) != std::string::npos; at += 5)
    s.replace(at, 4, "<\\!--");
  return s;
}

// Looks for a second occurrence before changing anything, so a throw leaves the page as it was.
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

// Turns a FileError, such as one for a file over the limit, into the ProgramExit that the rest of
// the page making uses.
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
// program.
// Named after the process, so that a later run can tell the folder of a killed one (a folder
// cannot be nameless as a file can) and remove it.
constexpr std::string_view kScratchPrefix = "yulora-web-";

// Removes a folder only when its name carries a process number, it is a real directory of this
// user, and that process is gone.
void removeKilledRunsScratch(const fs::path& temp) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kScratchPrefix)) continue;
    // strtol stops at the dash: "yulora-web-1234-abcdef" gives 1234. A name without a number gives
    // 0 and is skipped below.
    const long pid = std::strtol(name.c_str() + kScratchPrefix.size(), nullptr, 10);
    struct stat st {};
    // lstat does not follow links, so a symbolic link with a matching name fails the directory
    // test and is left alone.
    if (pid <= 0 || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
      continue;
    // Signal 0 only asks whether the process exists. ESRCH alone means it does not; a refusal for
    // lack of permission means it is still running.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
  }
}

class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    removeKilledRunsScratch(temp);
    std::string pattern =
        (temp / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's in pattern, so path_ can only be taken from it
    // afterwards.
    if (!mkdtemp(pattern.data()))
      refuse("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
    held_ = holdTemporaryName(path_.c_str(), TemporaryKind::Folder);
  }
  // The folder goes first and its name is released after, so the name stays held as long as the
  // folder may exist. The error_code keeps a failed removal from throwing out of the destructor.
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

// Keeps the screen at the first moment the show marks: the picture that waits for the tap.
class FirstScreen : public HeadlessBackend {
 public:
  void screenMarked(const Machine& machine, std::string_view) override {
    // Later marks are ignored once cover is filled. The palette goes behind the screen bytes in
    // the same block, so the reader of the cover has to split them in that order.
    if (!cover.empty()) return;
    const auto& mem = machine.screen().bytes();
    cover.assign(mem.begin(), mem.end());
    for (const Rgb& c : machine.palette()) cover.insert(cover.end(), c.begin(), c.end());
  }
  std::vector<std::uint8_t> cover;
};

// Plays the disk headless as the page will: a greeting to its end, the whole program up to
// its first wait for a key. Returns the first picture.
std::vector<std::uint8_t> playThrough(const fs::path& disk, WebPageKind kind) {
  FirstScreen backend;
  MachineSetup setup;
  setup.disk = disk;
  // The staged folder is also drive A, so the play depends on what stageDisk put there.
  setup.driveA = disk;
  try {
    Machine machine(setup, backend);
    ShowState s(machine);
    StartUp(s);
    RunShow(s, showSteps(), 1);
  } catch (const ProgramExit& e) {
    // Only the whole program may stop with code 3. A greeting has to return from RunShow, so any
    // ProgramExit during its play is refused.
    const bool waitsForKeys = kind == WebPageKind::Program && e.code == 3;
    if (!waitsForKeys) refuse("the disk does not play through: " + e.message);
  } catch (const std::exception& e) {
    refuse(std::string("the disk does not play through: ") + e.what());
  }
  // Empty when the play ended without marking a screen.
  return backend.cover;
}

// Joins the message lines that are not empty with single spaces: "HAPPY", "" and "BIRTHDAY" give
// "HAPPY BIRTHDAY". For a greeting, NAME.DAT must already be staged.
std::string titleOf(const WebPageRequest& r, const fs::path& disk) {
  if (r.kind == WebPageKind::Program) return "Yulora";
  DosFiles files(disk, disk);
  files.openForReading(kNameFile);
  std::string title;
  for (int k = 1; k <= 3; ++k) {
    const std::string line = files.readItem();
    if (!line.empty()) title += (title.empty() ? "" : " ") + line;
  }
  files.close();
  return title;
}

// The page's disk in a scratch folder: the show's pictures and, for a greeting, NAME.DAT.
void stageDisk(const WebPageRequest& r, const fs::path& disk) {
  // Collected over the whole loop, so that one refusal names every missing file.
  std::vector<std::string> missing;
  for (const std::string& n : showPictureFiles()) {
    // A greeting does not carry kProgramDiskMark, yet the file must still exist on the program
    // disk, since the test for missing files comes before wanted is used.
    const bool wanted = r.kind == WebPageKind::Program || n != kProgramDiskMark;
    const fs::path from = DosFiles(r.programDisk, r.programDisk.disk).resolve(n);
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
  // A message given in the request takes precedence; the program disk's own name file is then not
  // looked at.
  if (r.message) {
    DosFiles files(disk, disk);
    files.openForWriting(kNameFile);
    files.writeItems({(*r.message)[0], (*r.message)[1], (*r.message)[2]});
    files.close();
    return;
  }
  if (!HasCompleteNameFile(r.programDisk))
    refuse(r.programDisk.disk.string() + " has no complete " + kNameFile +
           " (three message lines); give the message with --message \"LINE 1/LINE 2/LINE 3\" "
           "or save one with the greeting menu's \"1. Create a Greeting Disk\" first");
  try {
    replaceFile(disk / kNameFile,
                readShowDiskFile(DosFiles(r.programDisk, r.programDisk.disk).resolve(kNameFile),
                                 kNameFile),
                false);
  } catch (const FileError& e) {
    refuse(e.what());
  }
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

// Writes the files as one object of name and base64 text, such as {"A":"TQ=="}, then fills the
// template's six places, each of which must occur exactly once.
std::string fillWebPage(std::string page, const WebPageParts& parts) {
  std::ostringstream files;
  files << '{';
  for (auto it = parts.files.begin(); it != parts.files.end(); ++it)
    files << (it == parts.files.begin() ? "" : ",") << '"' << it->first << "\":\""
          << base64(it->second) << '"';
  files << '}';
  // The big parts go in last, so that no part is searched for inside another.
  replaceOnce(page, "@TITLE@", htmlText(parts.title));
  replaceOnce(page, "@KIND@", parts.kind == WebPageKind::Program ? "program" : "greeting");
  // Base64 has no '@', so the cover cannot contain one of the places still to be filled.
  replaceOnce(page, "@COVER@", base64(parts.cover));
  replaceOnce(page, "@FILES@", files.str());
  replaceOnce(page, "@WASM@", base64(parts.wasm));
  replaceOnce(page, "@SCRIPT@", scriptText(parts.script));
  return page;
}

fs::path defaultWebBuild() {
  return findProgramFiles(executableDir()).dir / "web";
}

// Returns the size of the page in bytes. The cheap checks come before the scratch folder is made
// and the disk is played.
std::uintmax_t makeWebPage(const WebPageRequest& r) {
  std::error_code ec;
  if (!fs::is_directory(r.programDisk.disk, ec))
    refuse("the program disk " + r.programDisk.disk.string() + " is not a directory");
  for (const char* part : {"yulora.js", "yulora.wasm", "page.html"})
    if (!fs::is_regular_file(r.webBuild / part, ec))
      refuse("the program built for the browser is missing (" + (r.webBuild / part).string() +
             "); build it with `make web`, which needs emcc");
  // Lives to the end of the function, so the folder is removed after a normal return and when an
  // exception unwinds through here.
  const ScratchDir scratch;
  stageDisk(r, scratch.path());

  WebPageParts parts;
  parts.kind = r.kind;
  parts.cover = playThrough(scratch.path(), r.kind);
  parts.title = titleOf(r, scratch.path());
  // Lists the folder after the play, so a file the play leaves there would go into the page too;
  // PRINTER.PRN is left out for that reason.
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    if (entry.path().filename() != "PRINTER.PRN")
      parts.files[entry.path().filename().string()] =
          readBytes(entry.path(), kLargestPictureFile, "picture file");
  parts.script = readText(r.webBuild / "yulora.js", kLargestScript, "browser program's script");
  parts.wasm = readBytes(r.webBuild / "yulora.wasm", kLargestWasm, "browser program");
  const std::string page =
      fillWebPage(readText(r.webBuild / "page.html", kLargestTemplate, "page template"), parts);
  // Comes last, so a failure in any earlier step leaves an existing page at r.out untouched.
  writeWhole(r.out, page);
  return page.size();
}

}  // namespace yulora
