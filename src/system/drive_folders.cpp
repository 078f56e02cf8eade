/*
 * Turns a plain file name on an emulated drive into a host path. Reading and writing share one
 * case-blind folder search and differ in which folder they choose.
 */
#include "system/drive_folders.h"

#include <cctype>
#include <system_error>

#include "system/file_error.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter because toupper is undefined for negative char values.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

fs::path fileInFolder(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  // An exact match wins over names that differ only in case. With the error code, a missing folder
  // yields no entries instead of throwing.
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (sameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  return exact;
}

fs::path findOnDrive(const DriveDirs& drive, const std::string& name) {
  std::error_code ec;
  if (!fs::is_directory(drive.disk, ec)) return {};
  if (!drive.userFiles.empty()) {
    const fs::path own = fileInFolder(drive.userFiles, name);
    // The search returns a path even when nothing matched, so existence is checked before the disk
    // is passed over.
    if (fs::exists(own, ec)) return own;
  }
  return fileInFolder(drive.disk, name);
}

fs::path placeOnDrive(const DriveDirs& drive, const std::string& name) {
  if (drive.userFiles.empty()) return findOnDrive(drive, name);
  std::error_code ec;
  fs::create_directories(drive.userFiles, ec);
  if (!fs::is_directory(drive.userFiles, ec))
    throw FileError(ec.value(), "cannot make the directory " + drive.userFiles.string() +
                                    (ec ? ": " + ec.message() : std::string()));
  return fileInFolder(drive.userFiles, name);
}

}  // namespace yulora
