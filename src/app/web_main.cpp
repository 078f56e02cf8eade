// The program in a browser page. The page puts the disk's files in place and passes what it
// wants as arguments: --disk DIR, --drive-a DIR, --keys SCRIPT, --palette alternate,
// --volume V, --speaker pc|flat, --test. Its cards go to the page, not to a file.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/exit_codes.h"
#include "app/options.h"
#include "app/show_runner.h"
#include "host/web/page_card_printer.h"
#include "host/web/web_backend.h"
#include "machine/machine.h"

namespace {

// Fills the options record from the page's arguments; what the page does not pass keeps the
// record's own default. Every value is the page's own, so none is checked here.
yulora::ShowOptions readArguments(int argc, char** argv) {
  yulora::ShowOptions o;
  o.disk = "/disk";
  o.driveA = "/disk";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--test") {
      o.pageTest = true;
      continue;
    }
    if (a == "--disk") o.disk = value;
    if (a == "--drive-a") o.driveA = value;
    if (a == "--keys") o.keys = value;
    if (const auto set = yulora::colourSetNamed(value); a == "--palette" && set) o.palette = *set;
    if (a == "--volume") o.volume = std::atof(value);
    if (const auto kind = yulora::speakerNamed(value); a == "--speaker" && kind) o.speaker = *kind;
    ++i;
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace yulora;
  const ShowOptions o = readArguments(argc, argv);
  MachineSetup setup = showMachine(o);
  setup.printer = std::make_shared<PageCardPrinter>();
  WebBackend backend(WebSetup{o.pageTest, o.volume, o.speaker});
  std::string message;
  std::optional<Machine> machine;
  const auto keepMessage = [&](const std::exception& e) {
    if (message.empty()) message = e.what();
  };
  const int code = exitCodeOf(runShow(o, setup, backend, keepMessage, machine));
  backend.ended(machine ? &*machine : nullptr, code, message);
  return code;
}
