#include "app/show_disk.h"

#include <system_error>

#include "greeting/greeting_disk.h"
#include "machine/dos_files.h"
#include "machine/program_exit.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

const char* const kExpected =
    "the show plays from a folder holding its picture files X01N.HSL ... X11C.HSL: the program "
    "disk (build/disk) or a greeting disk";

bool holdsAPicture(const fs::path& disk) {
  const DosFiles files(disk, disk);
  std::error_code ec;
  for (const std::string& name : showPictureFiles())
    if (fs::is_regular_file(files.resolve(name), ec)) return true;
  return false;
}

}  // namespace

void checkShowDisk(const fs::path& disk) {
  std::error_code ec;
  if (!fs::exists(disk, ec)) throw ProgramExit{1, "no folder " + disk.string() + "; " + kExpected};
  if (!fs::is_directory(disk, ec))
    throw ProgramExit{1, disk.string() + " is not a folder; " + kExpected};
  if (!holdsAPicture(disk))
    throw ProgramExit{
        1, "the folder " + disk.string() + " holds none of the picture files; " + kExpected};
}

}  // namespace yulora
