#pragma once

#include <string>

namespace yulora {

// Ends the program from anywhere: thrown, caught at the entry point, turned into the exit code.
struct ProgramExit {
  int code = 0;
  std::string message;  // printed on standard error when not empty
};

}  // namespace yulora
