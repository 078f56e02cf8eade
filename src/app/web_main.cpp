// The program in a browser page. The page puts the disk's files in place and passes what it
// wants as arguments: --disk DIR, --drive-a DIR, --printer FILE, --keys SCRIPT, --palette
// alternate, --volume V, --speaker pc|flat, --test.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/drive_folder.h"
#include "host/print/device_printer.h"
#include "host/web/web_backend.h"
#include "machine/machine.h"
#include "paper/print_render.h"
#include "show/show_loop.h"
#include "show/startup.h"
#include "system/program_exit.h"

namespace {

struct WebOptions {
  yulora::WebSetup web;
  yulora::MachineSetup machine;
  std::string keys;
  bool alternatePalette = false;
};

WebOptions readArguments(int argc, char** argv) {
  WebOptions o;
  o.machine.disk = yulora::driveFolder("/disk");
  o.machine.driveA = yulora::driveFolder("/disk");
  o.machine.printer = std::make_shared<yulora::DevicePrinter>("/printer/PRINTER.PRN");
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--test") {
      o.web.test = true;
      continue;
    }
    if (a == "--disk") o.machine.disk = yulora::driveFolder(value);
    if (a == "--drive-a") o.machine.driveA = yulora::driveFolder(value);
    if (a == "--printer") o.machine.printer = std::make_shared<yulora::DevicePrinter>(value);
    if (a == "--keys") o.keys = value;
    if (a == "--palette") o.alternatePalette = std::string_view(value) == "alternate";
    if (a == "--volume") o.web.volume = std::atof(value);
    if (a == "--speaker") o.web.speaker = yulora::speakerNamed(value).value_or(o.web.speaker);
    ++i;
  }
  return o;
}

int secondOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

yulora::IndexedImage printPicture;

}  // namespace

// For the page: the paper the printer bytes of a file leave, from byte `from` on, as a picture
// of colour indices (0 paper, 1 ink) that the page turns into a PNG to download.
extern "C" const std::uint8_t* yulora_print_picture(const char* path, int from) {
  using namespace yulora;
  std::ifstream in(path, std::ios::binary);
  std::string stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  stream.erase(0, std::min<std::size_t>(stream.size(), static_cast<std::size_t>(from)));
  printPicture = paperImage(renderPrintStream(stream));
  return printPicture.pixels.data();
}
extern "C" int yulora_print_picture_width() {
  return printPicture.width;
}
extern "C" int yulora_print_picture_height() {
  return printPicture.height;
}

int main(int argc, char** argv) {
  using namespace yulora;
  WebOptions o = readArguments(argc, argv);
  o.machine.startSecondOfDay = secondOfDayNow();
  WebBackend backend(o.web);
  int code = kExitDone;
  std::string message;
  std::optional<Machine> machine;
  try {
    machine.emplace(o.machine, backend);
    try {
      machine->keyboard().setScript(parseKeyScript(o.keys));
      ShowState s(*machine);
      s.alternatePalette = o.alternatePalette;
      StartUp(s);
      backend.startRealTime(*machine);
      RunShow(s, showSteps());
    } catch (const ProgramExit& e) {
      code = e.code;
      message = e.message;
    }
    backend.finish(*machine);
  } catch (const ProgramExit& e) {
    code = e.code;
    message = e.message;
  } catch (const std::exception& e) {
    code = kExitError;
    message = e.what();
  }
  backend.ended(machine ? &*machine : nullptr, code, message);
  return code;
}
