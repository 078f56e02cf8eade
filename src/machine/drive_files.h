#pragma once

#include <filesystem>
#include <string>

namespace yulora {

// How a drive of the machine reaches the host's files. The machine asks only by a plain file
// name, no drive letter and no folder, and keeps to itself what the program sees of the answer:
// the DOS error codes, the records of its text files.
class DriveFiles {
 public:
  virtual ~DriveFiles() = default;

  // Where the file the program reads by that name is on the host (the name it would have when
  // there is none); empty when the drive holds no disk.
  virtual std::filesystem::path find(const std::string& name) const = 0;
  // Where a file the program writes by that name goes; empty when the drive holds no disk.
  // Throws FileError when its place cannot be made.
  virtual std::filesystem::path placeForWriting(const std::string& name) = 0;
};

}  // namespace yulora
