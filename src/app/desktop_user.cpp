/*
 * Decides where output goes for a user who has no terminal to read messages from. The presence of
 * a controlling terminal selects between an empty folder path and one below the user's documents
 * folder, which is read from the user-dirs.dirs file. That folder then serves as the place for a
 * time-stamped PDF when there is no default print queue, and a wrapper around the printer reports
 * each printout as a desktop notice.
 */
#include "app/desktop_user.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "host/desktop_notice.h"
#include "host/print/printer_sinks.h"
#include "host/print/printout_report.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// user-dirs.dirs names a dozen folders; a file far larger is not one.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

// An empty HOME counts as unset. The password database is asked next, and the current directory is
// the last resort, so the result is never an empty path.
fs::path homeOf(const char* home) {
  if (home && *home) return home;
  const passwd* pw = ::getpwuid(::getuid());
  return pw ? fs::path(pw->pw_dir) : fs::path(".");
}

// XDG_DOCUMENTS_DIR="$HOME/Documents": the value, "$HOME" standing for the home folder.
fs::path documentsLine(const std::string& line, const fs::path& home) {
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  // The key ends in a quote itself, so the length test stops a line holding nothing but the key
  // from using its opening quote as the closing one.
  if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') return {};
  std::string value = line.substr(key.size(), line.size() - key.size() - 1);
  if (value == "$HOME") return home;
  // Dropping all six characters of "$HOME/" leaves a relative path. With the slash kept, the right
  // side would be absolute and operator/ would discard home.
  if (value.starts_with("$HOME/")) return home / value.substr(6);
  if (!value.empty() && value[0] == '/') return value;
  return {};
}

std::string timeStamp() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
  return text;
}

}  // namespace

bool hasTerminal() {
  // /dev/tty opens only for a process with a controlling terminal, even if its standard streams
  // are redirected. O_NOCTTY keeps the probe from acquiring one.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

fs::path documentsDir(const char* xdgConfigHome, const char* home) {
  const fs::path h = homeOf(home);
  const fs::path config = xdgConfigHome && fs::path(xdgConfigHome).is_absolute()
                              ? fs::path(xdgConfigHome)
                              : h / ".config";
  // Read bounded and never waiting: the program may have no terminal to be stopped from.
  std::string text;
  try {
    const auto bytes = readWholeFile(config / "user-dirs.dirs", kUserDirsLimit, "user folders file");
    text.assign(bytes.begin(), bytes.end());
  } catch (const FileError& e) {
    // A missing file is normal and stays silent. Other failures are reported, but text stays
    // empty, so the search below falls through to the default folder.
    if (e.errnum() != ENOENT) std::fprintf(stderr, "yulora: %s\n", e.what());
  }
  std::istringstream dirs(text);
  for (std::string line; std::getline(dirs, line);)
    if (fs::path found = documentsLine(line, h); !found.empty()) return found;
  return h / "Documents";
}

fs::path desktopFolder(bool installed) {
  if (!installed || hasTerminal()) return {};
  return documentsDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) / "Yulora";
}

std::string desktopPrinter(const fs::path& folder, bool hasDefaultQueue) {
  if (hasDefaultQueue) return "lp:";
  std::error_code ec;
  fs::create_directories(folder, ec);
  return (folder / ("Cards " + timeStamp() + ".pdf")).string();
}

std::shared_ptr<PrinterSink> notifyPrintouts(std::shared_ptr<PrinterSink> printer,
                                             std::string target) {
  // The callback owns its copy of target because it runs long after this function returns. For a
  // queue, the three characters of "lp:" are cut off: "lp:office" names office, and a bare "lp:"
  // leaves an empty name, meaning the default printer.
  return std::make_shared<PrintoutTold>(std::move(printer), [target = std::move(target)](int) {
    if (namesPrintQueue(target)) {
      const std::string queue = target.substr(3);
      notifyDesktop("Greeting card printed", queue.empty()
                                                 ? "Sent to the default printer."
                                                 : "Sent to the printer " + queue + ".");
    } else {
      notifyDesktop("Greeting card printed", "Saved in " + target);
    }
  });
}

}  // namespace yulora
