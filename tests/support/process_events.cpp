/*
 * Reads the links in /proc/PID/fd to tell whether a process has a file open in a folder, and polls
 * conditions against a deadline. Both folder checks resolve the folder once and share one scan of
 * a process's descriptors. The waits only call the condition they are given, so a folder check can
 * serve as one.
 */
#include "support/process_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <thread>

namespace yulora::testing {

namespace fs = std::filesystem;

namespace {

// The folder of an open file as /proc names it: a nameless one ends in " (deleted)".
fs::path folderOf(std::string target) {
  const std::string deleted = " (deleted)";
  if (target.ends_with(deleted)) target.erase(target.size() - deleted.size());
  return fs::path(target).parent_path();
}

// Whether `inner` is `folder` or a folder below it.
bool within(const fs::path& inner, const fs::path& folder) {
  // Compares whole path components, so /tmp/ab is not within /tmp/a; an equal path counts as
  // within.
  const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), inner.begin(), inner.end());
  return end == folder.end();
}

bool holdsFileIn(const fs::path& fds, const fs::path& folder, bool below) {
  std::error_code ec;
  for (fs::directory_iterator e(fds, ec), end; !ec && e != end; e.increment(ec)) {
    // Kept apart from ec, which ends the loop: a descriptor closed since the listing is merely
    // skipped.
    std::error_code gone;
    const fs::path target = fs::read_symlink(e->path(), gone);
    if (gone) continue;
    const fs::path in = folderOf(target.string());
    if (below ? within(in, folder) : in == folder) return true;
  }
  return false;
}

// The links in /proc hold resolved paths, so a folder reached through a symlink would never match
// unresolved.
fs::path realFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(folder, ec);
  return ec ? folder : real;
}

}  // namespace

bool holdsFileIn(pid_t pid, const fs::path& folder) {
  return holdsFileIn(fs::path("/proc") / std::to_string(pid) / "fd", realFolder(folder), false);
}

bool anyHoldsFileUnder(const fs::path& folder) {
  const fs::path real = realFolder(folder);
  std::error_code ec;
  for (fs::directory_iterator e("/proc", ec), end; !ec && e != end; e.increment(ec)) {
    const std::string name = e->path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    // A process that has ended or may not be read counts as holding nothing, and the scan goes on.
    if (holdsFileIn(e->path() / "fd", real, true)) return true;
  }
  return false;
}

bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds timeout,
                std::chrono::milliseconds pace) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Looks before checking the clock, so even a zero timeout gets one look.
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(pace);
  }
  return true;
}

bool waitUntil(ChildProcess& child, const std::function<bool()>& ready,
               std::chrono::milliseconds timeout) {
  bool ended = false;
  // ready() is asked first: when it holds, ended stays false, even if the child has just finished.
  if (eventually([&] { return ready() || (ended = child.ended()); }, timeout)) return !ended;
  ADD_FAILURE() << child.commandLine() << "\ndid not get there within "
                << std::chrono::duration<double>(timeout).count() << " s";
  return false;
}

}  // namespace yulora::testing
