#pragma once

#include <filesystem>

namespace yulora {

// The folder the show plays from must be a folder holding at least one of the show's picture
// files (a program disk or a greeting disk); otherwise the whole show would play black.
// Throws ProgramExit (code 1) naming the folder and what was expected.
void checkShowDisk(const std::filesystem::path& disk);

}  // namespace yulora
