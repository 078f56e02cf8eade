/*
 * Marks the names of temporaries with the process and computer that made them, and clears away
 * those whose process has ended. The sweep takes each name apart with ownerOf, asks isGone about
 * the process number, and then checks the file's user before removing anything.
 */
#include "system/leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>

namespace yulora {

namespace fs = std::filesystem;

namespace {

// Keeps the longest temporary name within what file systems allow.
constexpr std::size_t kLongestHost = 24;

// Stops at the first dot, because ownerOf splits names at dots: "my_pc.lan" gives "my-pc".
std::string hostMark() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "host";
  std::string mark;
  for (const char* c = name; *c && *c != '.' && mark.size() < kLongestHost; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                       (*c >= '0' && *c <= '9') || *c == '-';
    mark += plain ? *c : '-';
  }
  return mark.empty() ? "host" : mark;
}

#ifndef __EMSCRIPTEN__  // the browser's files end with the page: nothing is left over
bool isRandomPart(std::string_view s) {
  if (s.size() < 6) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// The process that made the name, when it is a temporary of this computer; 0 when it is not.
pid_t ownerOf(std::string_view name, std::string_view host) {
  if (name.size() < 2 || name[0] != '.') return 0;
  const std::size_t dot = name.rfind('.');
  if (dot == 0 || !isRandomPart(name.substr(dot + 1))) return 0;
  const std::size_t ownerAt = name.rfind('.', dot - 1);
  if (ownerAt == 0 || ownerAt == std::string_view::npos) return 0;
  const std::string_view owner = name.substr(ownerAt + 1, dot - ownerAt - 1);
  const std::size_t at = owner.find('@');
  if (at == 0 || at == std::string_view::npos || owner.substr(at + 1) != host) return 0;
  long pid = 0;
  for (char c : owner.substr(0, at)) {
    if (c < '0' || c > '9' || pid > 1'000'000'000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process. Just ESRCH counts as gone: EPERM means
// it runs under another user.
bool isGone(pid_t pid) {
  return pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}
#endif

}  // namespace

std::string ownerMark() {
  // The host is worked out once, the process number at each call, so a forked child gets its own
  // mark.
  static const std::string host = hostMark();
  return std::to_string(::getpid()) + "@" + host;
}

std::string ownedName(const std::string& stem) {
  return "." + stem + "." + ownerMark() + ".";
}

void removeLeftoversIn(const fs::path& folder) {
#ifndef __EMSCRIPTEN__
  static std::mutex lock;
  static std::set<fs::path> seen;
  {
    const std::lock_guard hold(lock);
    // Normalised first, so "a/./b" and "a/b" count as one folder.
    if (!seen.insert(folder.lexically_normal()).second) return;
  }
  static const std::string host = hostMark();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat st {};
    // lstat judges a symbolic link itself, not its target; being neither folder nor regular file,
    // it stays.
    if (!isGone(ownerOf(name, host)) || ::lstat(it->path().c_str(), &st) != 0 ||
        st.st_uid != ::getuid())
      continue;
    // Kept apart from ec, so that a failed removal does not end the scan.
    std::error_code ignored;
    if (S_ISDIR(st.st_mode))
      fs::remove_all(it->path(), ignored);
    else if (S_ISREG(st.st_mode))
      fs::remove(it->path(), ignored);
  }
#else
  (void)folder;
#endif
}

}  // namespace yulora
