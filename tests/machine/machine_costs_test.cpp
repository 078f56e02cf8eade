#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "machine/machine.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Each price a different prime, so a primitive that charges the wrong entry, or its count the
// wrong way, comes out at a different time.
constexpr CostTable kOddCosts{2, 3, 5, 7, 11, 13, 17, 19, 23};

// How often the observers were told the time moved: the window and the recorder show the
// screen at each of these, so one piece of work is one step of the clock.
struct Syncs : MachineObserver {
  void sync(Machine&) override { ++count; }
  int count = 0;
};

TEST(MachineCosts, EachPrimitiveChargesItsPriceInOneStep) {
  struct Case {
    std::string what;
    std::function<void(Machine&)> work;
    MachineTicks ticks;
  };
  const Case cases[] = {
      {"a line of 288 pixels", [](Machine& m) { m.line(16, 191, 303, 191, 3); }, 288 * 13},
      {"a box of 3 x 2 pixels", [](Machine& m) { m.fillBox(5, 5, 7, 6, 1); }, 6 * 13},
      {"four text cells", [](Machine& m) { m.print("NOEL"); }, 4 * 17},
      {"delay passes", [](Machine& m) { m.spend(&CostTable::delayPass, 1000); }, 1000 * 2},
      {"one zoom step", [](Machine& m) { m.spend(&CostTable::effectStep); }, 19},
      {"a snow pass of 40 flakes", [](Machine& m) { m.spend(&CostTable::snowFlake, 40); }, 40 * 11},
      {"three copies of 100 bytes", [](Machine& m) { m.chargeCopies(3, 100); }, 3 * (5 + 100 * 7)},
      {"an empty copy still sets up", [](Machine& m) { m.chargeCopies(1, 0); }, 5},
      {"a calibration loop", [](Machine& m) { m.runLoop(12345); }, 12345},
  };
  for (const Case& c : cases) {
    testing::TestMachine t;
    Syncs syncs;
    t.machine->watch(syncs);
    t.machine->setCosts(kOddCosts);
    c.work(*t.machine);
    EXPECT_EQ(t.machine->now(), c.ticks) << c.what;
    EXPECT_EQ(syncs.count, 1) << c.what;
  }
}

TEST(MachineCosts, FlushingTheKeyboardLooksOncePerKeyAndOnceMore) {
  for (const int keys : {0, 3}) {
    testing::TestMachine t;
    Syncs syncs;
    t.machine->watch(syncs);
    t.machine->setCosts(kOddCosts);
    for (int i = 0; i < keys; ++i) t.machine->keyboard().type(Key{"A"});
    t.machine->flushKeyboard();
    EXPECT_FALSE(t.machine->keyboard().waiting());
    EXPECT_EQ(t.machine->now(), (keys + 1) * 3) << keys;
    EXPECT_EQ(syncs.count, keys + 1) << keys;
  }
}

TEST(MachineCosts, FreeCostsLeaveTheClockWhereItWas) {
  testing::TestMachine t;
  t.machine->setCosts(kFreeCosts);
  t.machine->line(0, 0, 319, 199, 2);
  t.machine->chargeCopies(2, 16'000);
  t.machine->spend(&CostTable::wipeStrip, 40);
  EXPECT_EQ(t.machine->now(), 0);
}

}  // namespace
}  // namespace yulora
