#pragma once

#include <filesystem>

namespace yulora {

// The folder the show plays from must be a folder holding every one of the show's picture
// files but the program disk's mark (a program disk or a greeting disk); otherwise the show
// would play black or with figures missing. Every command that plays a disk checks it first,
// the same way. Throws DiskError naming the folder, what it lacks and what was
// expected.
void checkShowDisk(const std::filesystem::path& disk);

}  // namespace yulora
