#pragma once

#include <filesystem>
#include <string>

namespace yulora {

// The folders that hold one drive of the emulated PC. An installed program disk is read-only:
// then the files the program writes go to the user's own folder, and a name found there is read
// from there before the disk.
struct DriveDirs {
  std::filesystem::path disk;
  std::filesystem::path userFiles;  // empty: the disk keeps the user's files too
};

// The file of that name in dir, whatever the case of its name on the host (the old disks ignored
// case); dir / name when there is none.
std::filesystem::path fileInFolder(const std::filesystem::path& dir, const std::string& name);

// Where the file read by that plain name is: the user's folder's when it holds one, else the
// disk's. Empty when the disk's folder is missing.
std::filesystem::path findOnDrive(const DriveDirs& drive, const std::string& name);

// Where a file written by that plain name goes: the user's folder, made on first need, when the
// drive has one, else the disk. Empty when that is the disk and its folder is missing. Throws
// FileError when the user's folder cannot be made.
std::filesystem::path placeOnDrive(const DriveDirs& drive, const std::string& name);

}  // namespace yulora
