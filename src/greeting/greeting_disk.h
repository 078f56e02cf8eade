#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "greeting/greeting_errors.h"
#include "system/drive_folders.h"

namespace yulora {

// The picture files of the show, in the order the show loads them.
const std::vector<std::string>& showPictureFiles();

// The picture that marks the program disk: a greeting disk never carries it.
inline constexpr const char* kProgramDiskMark = "X10C.HSL";

// The show's pictures, but the program disk's mark, that dir lacks.
std::vector<std::string> missingShowPictures(const DriveDirs& drive);

// The bytes of a file of the show's disk (a picture or NAME.DAT), no more than a file of its
// kind can hold. Throws FileError.
std::vector<std::uint8_t> readShowDiskFile(const std::filesystem::path& file,
                                           const std::string& name);

// Makes dir a greeting disk: the show's pictures but the program disk's mark, and the saved
// NAME.DAT, all from the program disk (the NAME.DAT of the user's files when it has them). Creates
// dir when needed. Refuses, with DiskError saying why, when the program disk has no
// complete NAME.DAT or lacks a picture, and, unless force, when dir already holds a file it would
// replace or the mark. Returns the names of the files written.
std::vector<std::string> MakeGreetingDisk(const DriveDirs& programDisk,
                                          const std::filesystem::path& dir, bool force);

}  // namespace yulora
