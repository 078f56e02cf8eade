#pragma once

#include "system/program_stop.h"

namespace yulora {

// A message the typing screen would not take.
class MessageError : public ProgramStop {
 public:
  using ProgramStop::ProgramStop;
};

// A disk that cannot be played, made or saved on: a folder that is no show's disk, a greeting
// disk that would replace files, a NAME.DAT not written.
class DiskError : public ProgramStop {
 public:
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
