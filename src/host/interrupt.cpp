#include "host/interrupt.h"

#include <csignal>

#include "machine/program_exit.h"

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

void InterruptWatch::sync(Machine&) {
  if (interrupted != 0) throw ProgramExit{130, {}};
}

}  // namespace yulora
