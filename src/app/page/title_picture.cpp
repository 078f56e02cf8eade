#include "app/page/title_picture.h"

#include <string>

#include "app/page/page_error.h"
#include "core/drive_folder.h"
#include "host/headless_backend.h"
#include "host/run_ends.h"
#include "machine/machine.h"
#include "show/scenes.h"
#include "show/startup.h"

namespace yulora {

namespace {

// Where the title menu's words stand on the title picture, in pixels, corners inclusive.
constexpr int kMenuLeft = 16, kMenuTop = 64, kMenuRight = 183, kMenuBottom = 187;

// Keeps the screen at the first moment the show marks: the title menu's wait for a key.
class FirstScreen : public HeadlessBackend {
 public:
  void screenMarked(const Machine& machine, std::string_view) override {
    if (kept) return;
    picture.screen = machine.screen();
    picture.palette = machine.palette();
    kept = true;
  }
  TitlePicture picture;
  bool kept = false;
};

}  // namespace

TitlePicture titlePicture(const std::filesystem::path& disk, bool alternatePalette) {
  FirstScreen backend;
  MachineSetup setup;
  setup.disk = driveFolder(disk);
  setup.driveA = driveFolder(disk);
  try {
    Machine machine(setup, backend);
    ShowState s(machine);
    s.alternatePalette = alternatePalette;
    StartUp(s);
    // A greeting disk has no title menu; its picture is drawn as the program disk draws it.
    s.ShowLoopFlag = true;
    TitleScene(s);
  } catch (const KeysRanOut&) {
    // The title menu waits for a key: its picture is kept by then.
  } catch (const std::exception& e) {
    throw PageError(std::string("the disk does not draw its title picture: ") + e.what());
  }
  if (!backend.kept) throw PageError("the disk does not draw its title picture");
  for (int y = kMenuTop; y <= kMenuBottom; ++y)
    for (int x = kMenuLeft; x <= kMenuRight; ++x) backend.picture.screen.setPixel(x, y, 0);
  return backend.picture;
}

}  // namespace yulora
