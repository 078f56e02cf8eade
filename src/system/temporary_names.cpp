/*
 * Keeps a fixed table of paths that a signal handler can walk without locking or allocating.
 * Holding a name claims a slot, releasing it frees the slot, and the removal pass deletes what is
 * still held; atomic state changes settle who has a slot. Signals start that pass only once
 * removeTemporariesOnSignals has installed the handler.
 */
#include "system/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>

namespace yulora {

namespace {

constexpr int kSlots = 64;
constexpr std::size_t kLongestPath = 4096;

// kFilling marks a slot whose path is being written or removed; both claiming and removal pass it
// by.
enum SlotState : int { kFree, kFilling, kHeld };

struct Slot {
  std::atomic<int> state{kFree};
  TemporaryKind kind = TemporaryKind::File;
  char path[kLongestPath];
};

Slot slots[kSlots];

// The files directly in a folder, then the folder: only system calls, so a signal handler may
// do it.
void removeFolder(const char* path) noexcept {
#ifndef __EMSCRIPTEN__  // no signals end a page in the browser
  const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      const long n = ::syscall(SYS_getdents64, dir, buf, sizeof buf);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // The layout of the kernel's directory record: name runs on past its one declared byte,
        // and reclen leads to the next record.
        struct Entry {
          unsigned long long ino;
          long long off;
          unsigned short reclen;
          unsigned char type;
          char name[1];
        };
        const auto* e = reinterpret_cast<const Entry*>(buf + at);
        const bool dots = e->name[0] == '.' &&
                          (e->name[1] == 0 || (e->name[1] == '.' && e->name[2] == 0));
        // With flags 0 a subfolder is not removed, so a folder that holds one survives the rmdir
        // below.
        if (!dots) ::unlinkat(dir, e->name, 0);
        at += e->reclen;
      }
    }
    ::close(dir);
  }
#endif
  ::rmdir(path);
}

void onEndingSignal(int sig) {
  removeTemporariesNow();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  // The signal is blocked while its handler runs, so this one arrives on return and ends the
  // program by the default action.
  raise(sig);
}

}  // namespace

int holdTemporaryName(const char* path, TemporaryKind kind) {
  // A path too long for the slot also gives -1; cut short, it would name another file.
  if (std::strlen(path) >= kLongestPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    slots[i].kind = kind;
    std::strcpy(slots[i].path, path);
    // Set last, so the removal pass never sees a half-copied path.
    slots[i].state.store(kHeld);
    return i;
  }
  return -1;
}

void releaseTemporaryName(int slot) noexcept {
  if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree);
}

void removeTemporariesNow() noexcept {
  for (Slot& s : slots) {
    int expected = kHeld;
    if (!s.state.compare_exchange_strong(expected, kFilling)) continue;
    if (s.kind == TemporaryKind::Folder)
      removeFolder(s.path);
    else
      ::unlink(s.path);
    s.state.store(kFree);
  }
}

void removeTemporariesOnSignals() {
  struct sigaction sa {};
  sa.sa_handler = onEndingSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
    // A signal the program was started to ignore (nohup, a background job) stays ignored.
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
  }
}

}  // namespace yulora
