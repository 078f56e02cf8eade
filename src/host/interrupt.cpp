#include "host/interrupt.h"

#include <csignal>
#include <initializer_list>

#include "host/run_ends.h"
#include "system/temporary_names.h"

namespace yulora {

namespace {

volatile std::sig_atomic_t requested = 0;

void onSignal(int sig) {
  if (requested != 0) {
    // Asked twice: whatever the program is doing, it ends now.
    removeTemporariesNow();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    return;
  }
  requested = sig;
}

}  // namespace

void installInterruptHandler() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked call returns to the program
  for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
    // A signal the program was started to ignore (nohup, a background job) stays ignored.
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
  }
}

int* interruptFlag() {
  static_assert(sizeof(std::sig_atomic_t) == sizeof(int));
  return const_cast<int*>(reinterpret_cast<volatile int*>(&requested));
}

bool interruptRequested() {
  return requested != 0;
}

int interruptSignal() {
  return requested;
}

void throwIfInterrupted() {
  if (requested != 0) throw Interrupted(requested);
}

}  // namespace yulora
