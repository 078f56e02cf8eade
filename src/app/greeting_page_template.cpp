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

void writeNameFile(const fs::path& disk, const std::array<std::string, 3>& lines) {
  DosFiles files(disk, disk);
  WriteNameFile(files, HolidayLines{"", lines[0], lines[1], lines[2]});
}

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

GreetingPageTemplate::GreetingPageTemplate(const DriveDirs& programDisk, const fs::path& webBuild) {
  std::error_code ec;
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
  std::string pattern = (fs::temp_directory_path() / "yulora-greetings-XXXXXX").string();
  if (!mkdtemp(pattern.data())) refuse("cannot make a scratch folder in the temp folder");
  scratch_ = pattern;
  try {
    makeParts(programDisk, webBuild);
  } catch (...) {
    fs::remove_all(scratch_, ec);
    throw;
  }
}

void GreetingPageTemplate::makeParts(const DriveDirs& programDisk, const fs::path& webBuild) {
  std::error_code ec;
  std::string everything;
  for (const std::string& n : showPictureFiles()) {
    if (n == kProgramDiskMark) continue;
    const fs::path from = DosFiles(programDisk, programDisk.disk).resolve(n);
    auto bytes = readPart(from);
    fs::copy_file(from, scratch_ / n, ec);
    if (ec) refuse("cannot copy " + from.string() + ": " + ec.message());
    everything += contentHash(bytes);
    parts_.files[n] = std::move(bytes);
  }
  writeNameFile(scratch_, {"MERRY", "CHRISTMAS", "TO ALL"});
  parts_.kind = WebPageKind::Greeting;
  parts_.cover = playThrough(scratch_);
  parts_.script = readText(webBuild / "yulora.js");
  parts_.wasm = readPart(webBuild / "yulora.wasm");
  template_ = readText(webBuild / "page.html");
  fingerprint_ = contentHash(everything + contentHash(parts_.cover) + contentHash(parts_.script) +
                             contentHash(parts_.wasm) + contentHash(template_));
}

GreetingPageTemplate::~GreetingPageTemplate() {
  std::error_code ec;
  fs::remove_all(scratch_, ec);
}

std::string GreetingPageTemplate::page(const std::array<std::string, 3>& lines) const {
  // NAME.DAT as the typing screen writes it.
  writeNameFile(scratch_, lines);
  try {
    parts_.files[kNameFile] = readWholeFile(scratch_ / kNameFile, 4096, kNameFile);
  } catch (const FileError& e) {
    refuse(e.what());
  }
  parts_.title.clear();
  for (const std::string& line : lines)
    if (!line.empty()) parts_.title += (parts_.title.empty() ? "" : " ") + line;
  return fillWebPage(template_, parts_);
}

}  // namespace yulora
