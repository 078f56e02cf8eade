#pragma once

#include <string>

#include "system/program_stop.h"

namespace yulora {

// A run without a user (headless, a recording, a page's test) came to a key wait with its key
// script used up; the message says where.
struct KeysRanOut : ProgramStop {
  using ProgramStop::ProgramStop;
};

// The user asked the run to stop: Ctrl+C, a termination request or a hang-up, by its signal.
class Interrupted : public ProgramStop {
 public:
  explicit Interrupted(int signal) : signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace yulora
