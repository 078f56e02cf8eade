#pragma once

#include <filesystem>
#include <string>

#include "system/drive_folders.h"

namespace yulora {

// Where the program's own files are: in a build folder the program disk (and the web build)
// sit beside the executable; an installed program keeps them in ../share/yulora.
struct ProgramFiles {
  std::filesystem::path dir;  // holds disk/ and web/
  bool installed = false;     // found in ../share/yulora
};
ProgramFiles findProgramFiles(const std::filesystem::path& executableDir);

// The directory of the running executable.
std::filesystem::path executableDir();

// The program disk of this executable.
std::filesystem::path defaultDisk();

// The user's own files: $XDG_DATA_HOME/yulora, or ~/.local/share/yulora when that is unset
// or not an absolute path. Either may be null.
std::filesystem::path userFilesDir(const char* xdgDataHome, const char* home);

// The current drive of a run. A disk named on the command line is one directory for
// everything; the program's own disk keeps the user's files in their own directory when it is
// installed or not writable.
DriveDirs programDrive(const std::filesystem::path& diskOption);
// The program disk of a subcommand: its own --disk, else the one given before it, else the
// program's own.
DriveDirs programDrive(const std::filesystem::path& commandDisk,
                       const std::filesystem::path& programDisk);

// How the user types this program in a hint: "yulora" when that is what the PATH finds,
// else its path, relative to the current directory when it lies below it ("build/yulora");
// a word for the shell (shellWord).
std::string programCommand();

}  // namespace yulora
