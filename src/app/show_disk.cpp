/*
 * Refuses a folder the show cannot be played from. The tests run from the coarse to the fine, and
 * the first that fails throws a DiskError with its own wording; returning means that none did.
 */
#include "app/show_disk.h"

#include <system_error>

#include "greeting/greeting_disk.h"
#include "machine/dos_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

const char* const kExpected =
    "the show plays from a folder holding its picture files X01N.HSL ... X11C.HSL: the program "
    "disk (build/disk) or a greeting disk";

// Puts the separator before every name but the first: A and B give "A, B", and an empty list gives
// "".
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
  return text;
}

}  // namespace

void checkShowDisk(const fs::path& disk) {
  // Keeps the file system calls from throwing their own exception: a folder that cannot be
  // examined also ends in a DiskError.
  std::error_code ec;
  if (!fs::exists(disk, ec))
    throw DiskError("the disk is missing: no folder " + disk.string() + "; " + kExpected);
  if (!fs::is_directory(disk, ec))
    throw DiskError("the disk " + disk.string() + " is not a folder; " + kExpected);
  const std::vector<std::string> missing = missingShowPictures(DriveDirs{disk, {}});
  // The list of picture files counts the program disk's mark, which is not reported as missing. If
  // the list had 12 names, 11 missing would mean that none is there.
  if (missing.size() + 1 == showPictureFiles().size())
    throw DiskError("the folder " + disk.string() + " holds none of the picture files; " +
                    kExpected);
  if (!missing.empty())
    throw DiskError("the disk " + disk.string() + " lacks " + joined(missing) +
                    ", so the show would play with figures missing; " + kExpected);
}

}  // namespace yulora
