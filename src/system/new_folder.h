#pragma once

#include <filesystem>

namespace yulora {

// A folder that appears whole or not at all: made under a hidden name of the run's own beside
// its target, filled there, then synced and renamed into place. Until then it is removed on
// every way out and on the signals that end the program, and by the next run in that folder
// should this one be killed. Throws FileError naming the target and the system's reason.
class NewFolder {
 public:
  explicit NewFolder(std::filesystem::path target);
  ~NewFolder();
  NewFolder(const NewFolder&) = delete;
  NewFolder& operator=(const NewFolder&) = delete;

  // Where its files are written until it is placed.
  const std::filesystem::path& path() const { return temp_; }
  // Takes the target's name; fails if something took it meanwhile.
  void placeIn();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  int held_ = -1;
  bool placed_ = false;
};

}  // namespace yulora
