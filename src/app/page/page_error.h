#pragma once

#include "system/program_stop.h"

namespace yulora {

// A greeting page that cannot be made: no program built for the browser, a disk the page
// would not play, a page past its size.
class PageError : public ProgramStop {
 public:
  using ProgramStop::ProgramStop;
};

}  // namespace yulora
