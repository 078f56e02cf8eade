// How many recorders a run may start: the least of its processors, its CPU quota and a
// cluster job's allotment, never the machine's core count.
#include "system/usable_cpus.h"

#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"

namespace yulora {
namespace {

TEST(UsableCpus, AQuotaComesToWholeProcessorsRoundedUp) {
  struct Case {
    const char* text;
    int cpus;
  } cases[] = {
      {"max 100000", 0},   {"max 100000\n", 0}, {"200000 100000\n", 2},   {"150000 100000", 2},
      {"50000 100000", 1}, {"-1 100000", 0},    {"400000 100000\n\n", 4}, {"", 0},
      {" 100000", 0},      {"100000 0", 0},     {"abc 100000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cpusOfQuota(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(UsableCpus, TheLeastLimitSetHoldsAndSaysWhichItIs) {
  struct Case {
    int affinity, quota, slurm;
    int count;
    std::string by;
  } cases[] = {
      {15, 0, 0, 15, "the processors it may run on"}, {15, 2, 0, 2, "its CPU quota"},
      {2, 4, 0, 2, "the processors it may run on"},   {15, 4, 3, 3, "SLURM_CPUS_PER_TASK"},
      {1, 4, 3, 1, "the processors it may run on"},   {0, 0, 0, 1, "no processor count found"},
  };
  for (const Case& c : cases) {
    const CpuAllowance a = leastCpus(c.affinity, c.quota, c.slurm);
    EXPECT_EQ(a.count, c.count) << c.affinity << " " << c.quota << " " << c.slurm;
    EXPECT_EQ(a.limitedBy, c.by);
  }
}

// The default of `greetings -j`, as its help says it, on one processor and on two; a job's
// SLURM_CPUS_PER_TASK below them holds too.
TEST(UsableCpus, GreetingsRecordsNoMoreAtOnceThanTheProcessorsItMayRunOn) {
  struct Case {
    const char* prefix;
    const char* says;
  } cases[] = {
      {"taskset -c 0", "here 1, set by the processors it may run on"},
      {"taskset -c 0,1", "here 2, set by the processors it may run on"},
      {"env SLURM_CPUS_PER_TASK=1 taskset -c 0,1", "here 1, set by SLURM_CPUS_PER_TASK"},
  };
  for (const Case& c : cases) {
    const testing::Finished f = testing::runToEnd(
        testing::shellCommand(std::string(c.prefix) + " " + YULORA_BINARY + " greetings --help"));
    EXPECT_EQ(f.exitCode, 0) << f.output;
    EXPECT_NE(f.output.find(c.says), std::string::npos) << c.prefix << "\n" << f.output;
  }
}

}  // namespace
}  // namespace yulora
