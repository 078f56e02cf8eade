#include "greeting/greeting_disk.h"

#include <system_error>

#include "graphics/picture_file.h"
#include "greeting/name_file.h"
#include "machine/dos_error.h"
#include "machine/dos_files.h"
#include "system/new_folder.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

[[noreturn]] void refuse(const std::string& why) {
  throw DiskError(why);
}

// Anything of that name counts, a link that leads nowhere too.
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

void writeFiles(const DriveDirs& programDrive, const fs::path& dir,
                const std::vector<std::string>& names) {
  ReplacedFiles staged;
  for (const std::string& n : names)
    staged.stage(fileInFolder(dir, n), readShowDiskFile(findOnDrive(programDrive, n), n));
  staged.commit();
}

// A disk in a folder of its own appears whole or not at all: a run killed on the way leaves
// no half disk that would play without its pictures.
void makeNewDisk(const DriveDirs& programDrive, const fs::path& dir,
                 const std::vector<std::string>& names) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  if (ec) refuse("cannot create " + dir.string() + ": " + ec.message());
  try {
    NewFolder made(dir);
    writeFiles(programDrive, made.path(), names);
    made.placeIn();
  } catch (const FileError& e) {
    refuse(e.what());
  }
}

}  // namespace

std::vector<std::uint8_t> readShowDiskFile(const fs::path& file, const std::string& name) {
  if (name == kNameFile) return readWholeFile(file, DosFiles::kTextFileBytes, "message file");
  return readWholeFile(file, kLargestPictureFile, "picture file");
}

const std::vector<std::string>& showPictureFiles() {
  static const std::vector<std::string> names{"X01N.HSL", "X02C.HSL", "X03C.HSL", "X04C.HSL",
                                              "X05N.HSL", "X06C.HSL", "X07C.HSL", "X08C.HSL",
                                              "X09C.HSL", "X10C.HSL", "X11C.HSL"};
  return names;
}

std::vector<std::string> missingShowPictures(const DriveDirs& drive) {
  std::vector<std::string> missing;
  std::error_code ec;
  for (const std::string& n : showPictureFiles())
    if (n != kProgramDiskMark && !fs::is_regular_file(findOnDrive(drive, n), ec))
      missing.push_back(n);
  return missing;
}

std::vector<std::string> MakeGreetingDisk(const DriveDirs& programDrive, const fs::path& dir,
                                          bool force) {
  const fs::path& programDisk = programDrive.disk;
  std::error_code ec;
  if (!fs::is_directory(programDisk, ec))
    refuse("the program disk " + programDisk.string() + " is not a directory");
  if (!savedMessage(programDrive))
    refuse((programDrive.userFiles.empty() ? programDisk : programDrive.userFiles).string() +
           " has no complete " + kNameFile +
           " (three message lines); save a message with the greeting menu's "
           "\"1. Create a Greeting Disk\" first");

  std::vector<std::string> names;
  for (const std::string& n : showPictureFiles())
    if (n != kProgramDiskMark) names.push_back(n);
  const std::vector<std::string> missing = missingShowPictures(programDrive);
  if (!missing.empty())
    refuse("the program disk " + programDisk.string() + " lacks " + joined(missing));
  names.push_back(kNameFile);  // last: the disk plays on its own only once all is there

  if (!present(dir)) {
    makeNewDisk(programDrive, dir, names);
    return names;
  }
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
    refuse(dir.string() + " exists and is not a directory");
  if (fs::is_symlink(dir, ec) && !fs::exists(dir, ec))
    refuse(dir.string() + " is a link to " + fs::read_symlink(dir, ec).string() +
           ", which does not exist");
  fs::create_directories(dir, ec);
  if (ec) refuse("cannot create " + dir.string() + ": " + ec.message());
  if (fs::equivalent(dir, programDisk, ec))
    refuse(dir.string() + " is the program disk itself; name another directory");

  std::vector<std::string> inTheWay;
  for (const std::string& n : names)
    if (present(fileInFolder(dir, n))) inTheWay.push_back(n);
  const fs::path mark = fileInFolder(dir, kProgramDiskMark);
  if (present(mark)) inTheWay.push_back(kProgramDiskMark);
  if (!inTheWay.empty() && !force)
    refuse(dir.string() + " already holds " + joined(inTheWay) +
           "; use --force to replace them (and remove " + kProgramDiskMark + ")");

  // All files or none: each is written whole beside its target first, and only when every one
  // is there do they replace the old ones, so a full disk leaves the old disk as it was. A
  // link in the way is replaced, never written through.
  try {
    writeFiles(programDrive, dir, names);
  } catch (const FileError& e) {
    refuse(e.what());
  }
  // With the program disk's mark beside it the show would take the disk for a program disk.
  if (present(mark) && !fs::remove(mark, ec))
    refuse("cannot remove " + mark.string() + ": " + ec.message());
  return names;
}

}  // namespace yulora
