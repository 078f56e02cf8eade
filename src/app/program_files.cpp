/*
 * Finds the program's own files, the user's files and the name the program is called by. The
 * search starts from the link /proc/self/exe: findProgramFiles looks for disk/ near the
 * executable, and programDrive pairs that disk with a second directory when the user's files must
 * be kept apart. The functions only look and create nothing, so a returned path may not exist yet.
 */
#include "app/program_files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "system/shell_word.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

bool isDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool writable(const fs::path& dir) {
  return ::access(dir.c_str(), W_OK) == 0;
}

// The home directory: $HOME, else the password database's.
const char* homeDir(const char* home) {
  if (home && *home) return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw ? pw->pw_dir : nullptr;
}

}  // namespace

// A disk beside the executable wins over the shared one; for /usr/bin the second try is
// /usr/share/yulora. With neither found, the executable's directory comes back, although it holds
// no disk.
ProgramFiles findProgramFiles(const fs::path& executableDir) {
  if (isDir(executableDir / "disk")) return {executableDir, false};
  const fs::path shared = (executableDir / ".." / "share" / "yulora").lexically_normal();
  if (isDir(shared / "disk")) return {shared, true};
  return {executableDir, false};
}

fs::path executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path(".") : exe.parent_path();
}

fs::path defaultDisk() {
  return findProgramFiles(executableDir()).dir / "disk";
}

// An empty or relative XDG_DATA_HOME is passed over, and with no home to be found the path starts
// at the current directory.
fs::path userFilesDir(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "yulora";
  const char* h = homeDir(home);
  return fs::path(h ? h : ".") / ".local" / "share" / "yulora";
}

DriveDirs programDrive(const fs::path& diskOption) {
  if (!diskOption.empty()) return {diskOption, {}};
  const ProgramFiles own = findProgramFiles(executableDir());
  const fs::path disk = own.dir / "disk";
  if (!own.installed && writable(disk)) return {disk, {}};
  return {disk, userFilesDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))};
}

DriveDirs programDrive(const fs::path& commandDisk, const fs::path& programDisk) {
  return programDrive(commandDisk.empty() ? programDisk : commandDisk);
}

namespace {

// The file the PATH finds for a command name, if any.
fs::path onPath(const std::string& name, const char* path) {
  if (!path) return {};
  std::string dirs = path;
  // An empty entry is skipped: in "/bin::/usr/bin" the second one has start and end both at 5.
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

namespace {

fs::path programAsTyped() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "yulora";
  const fs::path found = onPath(exe.filename().string(), std::getenv("PATH"));
  // A file of the same name elsewhere on the PATH is another program, so the bare name is used
  // only when both paths lead to one file.
  if (!found.empty() && fs::equivalent(found, exe, ec)) return exe.filename();
  const fs::path here = fs::current_path(ec);
  if (!ec) {
    const fs::path relative = exe.lexically_relative(here);
    if (!relative.empty() && *relative.begin() != "..") return relative;
  }
  return exe;
}

}  // namespace

std::string programCommand() {
  return shellWord(programAsTyped().string());
}

}  // namespace yulora
