/*
 * Gathers SIGINT, SIGTERM and requestInterrupt into one flag, of a type a signal handler may
 * write; nothing here clears it.
 */
#include "platform/interrupt.h"

#include <csignal>

namespace yulora {

namespace {
volatile std::sig_atomic_t interrupted = 0;
void onSignal(int) {
  interrupted = 1;
}
}  // namespace

void installInterruptHandler() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

bool interruptRequested() {
  return interrupted != 0;
}
void requestInterrupt() {
  interrupted = 1;
}

}  // namespace yulora
