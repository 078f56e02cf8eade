#pragma once

namespace yulora {

// While it lives, what the libraries underneath write to standard error (the display and
// sound libraries' own complaints) goes nowhere; our own message follows afterwards.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace yulora
