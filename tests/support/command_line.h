#pragma once

#include <string>

namespace yulora::testing {

// Runs the program's command line in this process, as `yulora ARGS` would, and returns its
// exit code. ARGS is split at blanks.
int runCommandLine(const std::string& args);

}  // namespace yulora::testing
