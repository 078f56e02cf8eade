#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace yulora::testing {

// How long one whole run of `command` takes here (it must end with exit 0).
inline std::chrono::steady_clock::duration timeOfOneRun(const std::vector<std::string>& command) {
  const auto begun = std::chrono::steady_clock::now();
  const Finished whole = runToEnd(command, std::chrono::minutes(1));
  EXPECT_EQ(whole.exitCode, 0) << whole.output;
  return std::chrono::steady_clock::now() - begun;
}

// Runs `command` `runs` times, each killed outright (SIGKILL) at a moment drawn evenly from
// `span`, the time a whole run took, and calls `after(k)` once run k has ended: a kill may fall
// anywhere in the work, wherever it is on this machine.
inline void killRunsAtRandom(const std::vector<std::string>& command,
                             std::chrono::steady_clock::duration span, int runs,
                             const std::function<void(int)>& after) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::chrono::steady_clock::rep> moment(0, span.count());
  for (int k = 0; k < runs && !::testing::Test::HasFatalFailure(); ++k) {
    ChildProcess run(command);
    std::this_thread::sleep_for(std::chrono::steady_clock::duration(moment(random)));
    run.signal(SIGKILL);
    ASSERT_TRUE(run.waitFor(std::chrono::minutes(1)));
    after(k);
  }
}

}  // namespace yulora::testing
