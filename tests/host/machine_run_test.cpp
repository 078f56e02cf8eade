/*
 * Checks how runMachine turns the end of a session into an exit code. Each case pairs a session
 * body with a backend whose finish() may throw, then compares the code, the messages reported in
 * order, and what is left afterwards.
 */
#include "host/machine_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/drive_folder.h"
#include "host/headless_backend.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Headless, noting its finish, and failing there when told to.
class FinishingBackend : public HeadlessBackend {
 public:
  enum class AtFinish { Nothing, Error, Exit };
  explicit FinishingBackend(AtFinish at) : at_(at) {}
  void finish(Machine&) override {
    finished = true;
    if (at_ == AtFinish::Error) throw std::runtime_error("the file could not be closed");
    // An exit without a message is still reported, which is why its case expects one empty string.
    if (at_ == AtFinish::Exit) throw ProgramExit{130, {}};
  }
  bool finished = false;

 private:
  AtFinish at_;
};

struct EndCase {
  const char* name;
  SessionBody body;
  FinishingBackend::AtFinish atFinish;
  int code;
  std::vector<std::string> reported;
};

TEST(MachineRun, EveryEndBecomesTheExitCodeAndTheFirstOneWins) {
  using At = FinishingBackend::AtFinish;
  const SessionBody done = [](Machine&, Backend&) {};
  const SessionBody outOfKeys = [](Machine&, Backend&) { throw ProgramExit{3, "no keys"}; };
  const SessionBody error = [](Machine&, Backend&) { throw std::runtime_error("bad file"); };
  // An ordinary exception counts as code 1. When the body and the finish both fail, both messages
  // are reported but the body's code stays: 3, not 1.
  const std::vector<EndCase> cases = {
      {"done", done, At::Nothing, 0, {}},
      {"exit", outOfKeys, At::Nothing, 3, {"no keys"}},
      {"error", error, At::Nothing, 1, {"bad file"}},
      {"finish fails", done, At::Error, 1, {"the file could not be closed"}},
      {"finish fails after an exit",
       outOfKeys,
       At::Error,
       3,
       {"no keys", "the file could not be closed"}},
      {"stopped at the finish", done, At::Exit, 130, {""}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir disk;
    MachineSetup setup;
    setup.disk = driveFolder(disk.path());
    setup.driveA = setup.disk;
    FinishingBackend backend(c.atFinish);
    std::vector<std::string> reported;
    std::optional<Machine> machine;
    const int code = runMachine(
        setup, backend, {}, c.body,
        [&](const ProgramExit& e) {
          // Every ending but a plain return passes through here, so the order of this list is the
          // order of the failures.
          reported.push_back(e.message);
          return e.code;
        },
        machine);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(reported, c.reported);
    // Finishing must happen even when the body threw, and the machine must still be there for the
    // caller.
    EXPECT_TRUE(backend.finished);
    EXPECT_TRUE(machine.has_value());
  }
}

}  // namespace
}  // namespace yulora
