// Shows that the machine clock paces the show: a step of waits adding up to 340,000 delay units
// takes ten seconds of wall-clock time in the window while the process sleeps, and a fraction of
// a second headless.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "benches.h"
#include "core/paced_delay.h"
#include "show/show_state.h"
#include "host/headless_backend.h"
#include "host/window/sdl_backend.h"
#include "system/program_exit.h"
#include "show/scene_script.h"

using namespace yulora;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Twenty waits of 17000 units (half a second each; a wait is at most 32767 units) with a
// little drawing between them, like a scene's script.
void waitingStep(ShowState& s) {
  for (int i = 0; i < 20; ++i) {
    s.machine.fillBox(12 + 10 * i, 11, 20 + 10 * i, 40, i % 4);
    PacedDelay(s, static_cast<std::int16_t>(kDelayUnitsPerSecond / 2));
  }
}

void measure(const char* name, Backend& backend) {
  Machine m(MachineSetup{}, backend);
  ShowState s(m);
  backend.startRealTime(m);
  const MachineTicks startMachine = m.now();
  const double cpu0 = cpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  waitingStep(s);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = cpuSeconds() - cpu0;
  std::printf("%-9s machine %.3f s  wall %.4f s  cpu %.4f s (%.2f %% of one core)\n", name,
              toSeconds(m.now() - startMachine), wall, cpu, 100.0 * cpu / wall);
}

}  // namespace

void benchPacing() {
  HeadlessBackend headless;
  measure("headless", headless);
  try {
    SdlBackend window(WindowSetup{2, false, true, 0.0, 1.0, SpeakerKind::Pc, true, {}});
    measure("window", window);
  } catch (const ProgramExit& e) {
    std::printf("window    skipped: %s (run under xvfb-run)\n", e.message.c_str());
  }
}
