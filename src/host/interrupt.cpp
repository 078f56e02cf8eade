#include "host/interrupt.h"

#include <csignal>

#include "machine/program_exit.h"

namespace yulora {

namespace {

volatile std::sig_atomic_t requested = 0;

void onSignal(int sig) {
  if (requested != 0) {
    // Asked twice: whatever the program is doing, it ends now.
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
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

void throwIfInterrupted() {
  if (requested != 0) throw ProgramExit{128 + requested, {}};
}

}  // namespace yulora
