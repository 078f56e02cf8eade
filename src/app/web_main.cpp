// The program in a browser page. The page puts the disk's files in place and passes what it
// wants as arguments: --disk DIR, --drive-a DIR, --printer FILE, --keys SCRIPT, --palette
// alternate, --volume V, --speaker pc|flat, --test.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/options.h"
#include "app/show_runner.h"
#include "host/print/device_printer.h"
#include "host/web/web_backend.h"
#include "machine/machine.h"
#include "paper/print_render.h"
#include "system/program_exit.h"

namespace {

// Fills the options record from the page's arguments; what the page does not pass keeps the
// record's own default. Every value is the page's own, so none is checked here.
yulora::ShowOptions readArguments(int argc, char** argv) {
  yulora::ShowOptions o;
  o.disk = "/disk";
  o.driveA = "/disk";
  o.printer = "/printer/PRINTER.PRN";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--test") {
      o.pageTest = true;
      continue;
    }
    if (a == "--disk") o.disk = value;
    if (a == "--drive-a") o.driveA = value;
    if (a == "--printer") o.printer = value;
    if (a == "--keys") o.keys = value;
    if (a == "--palette") o.palette = value;
    if (a == "--volume") o.volume = std::atof(value);
    if (a == "--speaker" && yulora::speakerNamed(value)) o.speaker = value;
    ++i;
  }
  return o;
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
  const ShowOptions o = readArguments(argc, argv);
  MachineSetup setup = showMachine(o);
  setup.printer = std::make_shared<DevicePrinter>(o.printer);
  WebBackend backend(WebSetup{o.pageTest, o.volume, *speakerNamed(o.speaker)});
  std::string message;
  std::optional<Machine> machine;
  const auto keepMessage = [&](const ProgramExit& e) {
    if (message.empty()) message = e.message;
    return e.code;
  };
  const int code = runShow(o, setup, backend, keepMessage, machine);
  backend.ended(machine ? &*machine : nullptr, code, message);
  return code;
}
