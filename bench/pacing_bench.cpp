// Shows that the machine clock paces the show: a step of waits adding up to 340,000 delay units
// takes ten seconds of wall-clock time in the window while the process sleeps (targets: within
// 1 % of the machine's time, at most 5 % of one core), and next to nothing headless (target:
// 100 ms at most; too little time to give its share of a core).
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "benches.h"
#include "core/paced_delay.h"
#include "host/headless_backend.h"
#include "host/window/sdl_backend.h"
#include "show/scene_script.h"
#include "show/show_state.h"
#include "system/program_stop.h"
#include "targets.h"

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

struct Paced {
  double machine = 0, wall = 0, cpu = 0;  // seconds
};

Paced measure(Backend& backend) {
  Machine m(MachineSetup{}, backend);
  ShowState s(m);
  backend.startRealTime(m);
  const MachineTicks startMachine = m.now();
  const double cpu0 = cpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  waitingStep(s);
  Paced p;
  p.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  p.cpu = cpuSeconds() - cpu0;
  p.machine = toSeconds(m.now() - startMachine);
  return p;
}

}  // namespace

bool benchPacing() {
  HeadlessBackend headless;
  const Paced h = measure(headless);
  std::printf("headless  machine %.3f s in %.3f ms wall (target <= 100 ms)\n", h.machine,
              h.wall * 1000);
  bool met = atMost("headless wall", h.wall * 1000, 100, "ms");
  try {
    SdlBackend window(WindowSetup{2, false, true, 0.0, 1.0, SpeakerKind::Pc, true, {}});
    const Paced w = measure(window);
    const double off = 100.0 * (w.wall - w.machine) / w.machine;
    const double share = 100.0 * w.cpu / w.wall;
    std::printf(
        "window    machine %.3f s in %.3f s wall, %+.2f %% (target within 1 %%); cpu %.3f s, "
        "%.2f %% of one core (target <= 5 %%)\n",
        w.machine, w.wall, off, w.cpu, share);
    met = atMost("window wall against machine time", std::abs(off), 1, "%") && met;
    met = atMost("window share of one core", share, 5, "%") && met;
  } catch (const ProgramStop& e) {
    std::printf("window    skipped: %s (run under xvfb-run)\n", e.what());
  }
  return met;
}
