#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "support/child_process.h"

namespace yulora::testing {

// What a running program shows of its work, for a test that must stop it in the middle: the
// moment comes from the program, never from a guess at how long it takes.

// Whether process `pid` holds a file open in `folder`, named or nameless (a file written
// beside its target before it takes the target's name).
bool holdsFileIn(pid_t pid, const std::filesystem::path& folder);
// Whether any process the tests may look into (a program's own children too) holds a file
// open in `folder` or in a folder below it.
bool anyHoldsFileUnder(const std::filesystem::path& folder);

// Waits until `ready` holds, looking every `pace` (the look, not the pause, is the wait; a
// look that asks a service is paced more slowly): true when it did, false when `timeout`
// passed first.
bool eventually(const std::function<bool()>& ready, std::chrono::milliseconds timeout,
                std::chrono::milliseconds pace = std::chrono::milliseconds(2));

// The same for a running program: false also when `child` ended first; a timeout fails the
// test.
bool waitUntil(ChildProcess& child, const std::function<bool()>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

}  // namespace yulora::testing
