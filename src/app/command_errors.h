#pragma once

#include "system/program_stop.h"

namespace yulora {

// A command line the program cannot take: a name, a value or a pairing of options. Most are
// told by the parser itself; these are found once the options are read.
struct UsageError : ProgramStop {
  using ProgramStop::ProgramStop;
};

// A recording that cannot be made where or as asked.
struct RecordingError : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
