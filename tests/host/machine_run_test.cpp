/*
 * Runs a machine headless once for each way a session can end and checks what comes of it. Each
 * case pairs what the session body throws, if anything, with what the backend's finish throws
 * after it. runMachine hands back one exception pointer for both and reports messages through a
 * callback; exitCodeOf then turns that pointer into the process exit code.
 */
#include "host/machine_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/exit_codes.h"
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
    // Set before either throw, so a finish that fails still counts as having been called.
    finished = true;
    if (at_ == AtFinish::Error) throw std::runtime_error("the file could not be closed");
    if (at_ == AtFinish::Exit) throw Interrupted(SIGINT);
  }
  bool finished = false;

 private:
  AtFinish at_;
};

// The reported texts are compared in order. An empty list means no report at all, while a single
// empty string means one report whose text is empty.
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
  const SessionBody outOfKeys = [](Machine&, Backend&) { throw KeysRanOut("no keys"); };
  const SessionBody error = [](Machine&, Backend&) { throw std::runtime_error("bad file"); };
  const SessionBody exitChosen = [](Machine&, Backend&) { throw ExitChosen(); };
  // When both throw, both are reported but one code stands: KeysRanOut gives 3, and the
  // runtime_error from finish does not turn it into 1. SIGINT at the finish gives 130, which is
  // 128 + 2.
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
      // The user's own end is the work's end: what fails after it still counts.
      {"exit chosen", exitChosen, At::Nothing, 0, {""}},
      {"finish fails after the user's end",
       exitChosen,
       At::Error,
       1,
       {"", "the file could not be closed"}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir disk;
    MachineSetup setup;
    setup.disk = driveFolder(disk.path());
    setup.driveA = setup.disk;
    FinishingBackend backend(c.atFinish);
    std::vector<std::string> reported;
    // Owned here and filled by runMachine, so the machine can still be looked at after the run;
    // declared after the backend, it is destroyed before it.
    std::optional<Machine> machine;
    const std::exception_ptr end = runMachine(
        setup, backend, {}, c.body, [&](const std::exception& e) { reported.push_back(e.what()); },
        machine);
    EXPECT_EQ(exitCodeOf(end), c.code);
    EXPECT_EQ(reported, c.reported);
    // Checked for bodies that threw as well: an early end must not skip the finish.
    EXPECT_TRUE(backend.finished);
    EXPECT_TRUE(machine.has_value());
  }
}

}  // namespace
}  // namespace yulora
