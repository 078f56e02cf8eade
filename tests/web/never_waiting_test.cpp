// What the build leaves out of the page's program's instrumenting for its waits: a function is
// left out only when no call, direct or through a pointer of its type, can lead to a wait, a
// library's own calls through pointers lead nowhere, and a name the list must write as a
// pattern is given only when the pattern spares every function that waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(YULORA_SOURCE_DIR) / "tools/web/never_waiting.py";

// A program as wasm-dis prints it: `step` waits; main reaches it through the JavaScript that
// catches exceptions (invoke_vi: any table function of type (i32)); `tally` calls through a
// pointer of another type, `sort` is the library's; `callerX1` waits through `step`.
const char* const kProgram = R"( (module
 (type $i32_=>_none (func (param i32)))
 (type $i32_=>_i32 (func (param i32) (result i32)))
 (import "a" "a" (func $emscripten_sleep (param i32)))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (elem (i32.const 1) $yulora::step\28\29 $yulora::count\28\29 $std::__2::sort\28\29)
 (func $yulora::step\28\29 (param $0 i32)
  (call $emscripten_sleep
   (local.get $0)
  )
 )
 (func $yulora::count\28\29 (param $0 i32) (result i32)
  (local.get $0)
 )
 (func $main (param $0 i32)
  (call $invoke_vi
   (local.get $0)
   (local.get $0)
  )
 )
 (func $yulora::tally\28\29 (param $0 i32) (result i32)
  (call_indirect (type $i32_=>_i32)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $std::__2::sort\28\29 (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (local.get $0)
  )
 )
 (func $yulora::callerX1 (param $0 i32)
  (call $yulora::step\28\29
   (local.get $0)
  )
 )
 (func $yulora::caller.1 (param $0 i32)
  (call $std::__2::sort\28\29
   (local.get $0)
  )
 )
 (func $yulora::other.2 (param $0 i32) (result i32)
  (call $yulora::tally\28\29
   (local.get $0)
  )
 )
)
)";

testing::Finished listFor(const testing::TempDir& dir, const std::string& waits) {
  dir.write("program.wat", kProgram);
  return testing::runToEnd({"/usr/bin/python3", kTool.string(), (dir / "program.wat").string(),
                            (dir / "list.txt").string(), waits});
}

TEST(NeverWaiting, LeavesOutOnlyWhatCannotLeadToAWait) {
  testing::TempDir tmp;
  const auto run = listFor(tmp, "emscripten_*");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Not main, step or callerX1, which wait; not caller.1, whose pattern would take callerX1.
  EXPECT_EQ(tmp.read("list.txt"), "std::__2::sort()\nyulora::other*2\nyulora::tally()\n");
}

TEST(NeverWaiting, AProgramWithoutTheWaitsNamedIsRefusedAndNoListWritten) {
  testing::TempDir tmp;
  const auto run = listFor(tmp, "emscripten_fiber_swap");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("imports none of emscripten_fiber_swap"), std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(tmp / "list.txt"));
}

}  // namespace
}  // namespace yulora
