#pragma once

#include <sys/types.h>

#include <string>

#include "system/leftovers.h"

namespace yulora::testing {

// The name a run of process `pid` on this computer gives a temporary of `stem`.
inline std::string leftoverName(const std::string& stem, pid_t pid, const std::string& random) {
  const std::string mine = ownerMark();
  return "." + stem + "." + std::to_string(pid) + mine.substr(mine.find('@')) + "." + random;
}

}  // namespace yulora::testing
