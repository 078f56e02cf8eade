#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "machine/drive_files.h"
#include "system/drive_folders.h"

namespace yulora {

// A drive of the machine kept in folders of the host: the disk's, and the user's own folder
// when the disk is only read (DriveDirs).
class DriveFolder final : public DriveFiles {
 public:
  explicit DriveFolder(DriveDirs dirs) : dirs_(std::move(dirs)) {}

  const DriveDirs& dirs() const { return dirs_; }

  std::filesystem::path find(const std::string& name) const override {
    return findOnDrive(dirs_, name);
  }
  std::filesystem::path placeForWriting(const std::string& name) override {
    return placeOnDrive(dirs_, name);
  }

 private:
  DriveDirs dirs_;
};

inline std::shared_ptr<DriveFolder> driveFolder(DriveDirs dirs) {
  return std::make_shared<DriveFolder>(std::move(dirs));
}
// One folder that keeps everything.
inline std::shared_ptr<DriveFolder> driveFolder(const std::filesystem::path& dir) {
  return driveFolder(DriveDirs{dir, {}});
}

}  // namespace yulora
