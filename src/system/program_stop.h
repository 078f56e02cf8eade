#pragma once

#include <stdexcept>
#include <string>

namespace yulora {

// What ends a run before its work is done: an error that says why, or a stop the user or the
// key script asked for, which says nothing. Each layer names its own; only the program's entry
// points know the exit code each one ends it with.
class ProgramStop : public std::runtime_error {
 public:
  explicit ProgramStop(const std::string& why = {}) : std::runtime_error(why) {}
};

// A stop that is the run's own end: the user chose to end it. The run ends as if its work
// were done, so a failure that comes after it (a recording not completed) still counts.
class NormalEnd : public ProgramStop {
 public:
  NormalEnd() = default;
};

// A file the run writes as it goes (a log) that cannot be begun or completed; the message says
// what the file is for.
struct OutputFileError : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
