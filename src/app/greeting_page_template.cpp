#include "app/greeting_page_template.h"

#include <stdlib.h>

#include <system_error>

#include "app/greetings_manifest.h"
#include "greeting/greeting_disk.h"
#include "greeting/holiday_message.h"
#include "greeting/name_file.h"
#include "host/headless_backend.h"
#include "machine/file_error.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "machine/regular_file.h"
#include "show/scene_order.h"
#include "show/show_loop.h"
#include "show/startup.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPartLimit = 256u << 20;

[[noreturn]] void refuse(const std::string& why) {
  throw ProgramExit{1, why};
}

std::vector<std::uint8_t> readPart(const fs::path& file) {
  try {
    return readWholeFile(file, kPartLimit, "part of the page");
  } catch (const FileError& e) {
    refuse(e.what());
  }
}

std::string readText(const fs::path& file) {
  const auto bytes = readPart(file);
  return {bytes.begin(), bytes.end()};
}

// Keeps the screen at the first moment the show marks: the picture that waits for the tap.
class FirstScreen : public HeadlessBackend {
 public:
  void screenMarked(const Machine& machine, std::string_view) override {
    if (!cover.empty()) return;
    const auto& mem = machine.screen().bytes();
    cover.assign(mem.begin(), mem.end());
    for (const Rgb& c : machine.palette()) cover.insert(cover.end(), c.begin(), c.end());
  }
  std::vector<std::uint8_t> cover;
};

// NAME.DAT as the typing screen saves it (WriteNameFile): the quoted lines separated by
// commas, CR LF, closed as a DOS record; made in memory, since a page needs no file of it.
std::vector<std::uint8_t> nameFileBytes(const std::array<std::string, 3>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "\"" : ",\"") + line + "\"";
  text += "\r\n";
  const std::vector<char> record = closeRecord(std::vector<char>(text.begin(), text.end()));
  return {record.begin(), record.end()};
}

// A folder of our own, gone again with it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "yulora-greetings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) refuse("cannot make a scratch folder in the temp folder");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Plays the greeting disk through headless, as the page will; gives its first picture.
std::vector<std::uint8_t> playThrough(const fs::path& disk) {
  FirstScreen backend;
  MachineSetup setup;
  setup.disk = disk;
  setup.driveA = disk;
  try {
    Machine machine(setup, backend);
    ShowState s(machine);
    StartUp(s);
    RunShow(s, showSteps(), 1);
  } catch (const ProgramExit& e) {
    refuse("the disk does not play through: " + e.message);
  } catch (const std::exception& e) {
    refuse(std::string("the disk does not play through: ") + e.what());
  }
  return backend.cover;
}

}  // namespace

GreetingPageTemplate::GreetingPageTemplate(const DriveDirs& programDisk, const fs::path& webBuild)
    : pages_(programDisk, webBuild) {
  std::error_code ec;
  WebPageParts parts;
  if (!fs::is_directory(programDisk.disk, ec))
    refuse("the program disk " + programDisk.disk.string() + " is not a directory");
  for (const char* part : {"yulora.js", "yulora.wasm", "page.html"})
    if (!fs::is_regular_file(webBuild / part, ec))
      refuse("the program built for the browser is missing (" + (webBuild / part).string() +
             "); build it with `make web`, which needs emcc");
  const auto missing = missingShowPictures(programDisk);
  if (!missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    refuse("the program disk " + programDisk.disk.string() + " lacks " + names);
  }

  // A greeting disk of the page's own, played through once.
  const ScratchDir scratch;
  std::string everything;
  for (const std::string& n : showPictureFiles()) {
    if (n == kProgramDiskMark) continue;
    const fs::path from = DosFiles(programDisk, programDisk.disk).resolve(n);
    auto bytes = readPart(from);
    fs::copy_file(from, scratch.path() / n, ec);
    if (ec) refuse("cannot copy " + from.string() + ": " + ec.message());
    everything += contentHash(bytes);
    parts.files[n] = std::move(bytes);
  }
  const std::array<std::string, 3> sample = {"MERRY", "CHRISTMAS", "TO ALL"};
  DosFiles files(scratch.path(), scratch.path());
  WriteNameFile(files, HolidayLines{"", sample[0], sample[1], sample[2]});
  if (readPart(scratch.path() / kNameFile) != nameFileBytes(sample))
    refuse(std::string("the pages would not hold the ") + kNameFile + " the typing screen writes");
  parts.kind = WebPageKind::Greeting;
  parts.cover = playThrough(scratch.path());
  parts.script = readText(webBuild / "yulora.js");
  parts.wasm = readPart(webBuild / "yulora.wasm");
  const std::string pageTemplate = readText(webBuild / "page.html");
  fingerprint_ = contentHash(everything + contentHash(parts.cover) + contentHash(parts.script) +
                             contentHash(parts.wasm) + contentHash(pageTemplate));
}

std::string GreetingPageTemplate::page(const std::array<std::string, 3>& lines) const {
  return pages_.page(lines);
}

}  // namespace yulora
