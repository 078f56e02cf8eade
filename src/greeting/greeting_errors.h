#pragma once

#include "system/program_stop.h"

namespace yulora {

// A message the typing screen would not take.
struct MessageError : ProgramStop {
  using ProgramStop::ProgramStop;
};

// A disk that cannot be played, made or saved on: a folder that is no show's disk, a greeting
// disk that would replace files, a NAME.DAT not written.
struct DiskError : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
