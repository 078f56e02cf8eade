#pragma once

#include "system/program_stop.h"

namespace yulora {

// A greeting page that cannot be made: no program built for the browser, a disk the page
// would not play, a page past its size.
struct PageError : ProgramStop {
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
