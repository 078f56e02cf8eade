#pragma once

#include <chrono>
#include <cstdio>

namespace yulora {

// One line on the terminal that a long job keeps up to date: how far, how many frames, how
// fast against real time. Silent when the output is not a terminal.
class ProgressBar {
 public:
  // total: the seconds of machine time the job covers.
  ProgressBar(double total, std::FILE* out);
  void update(double done, long frames);
  // Leaves the last state on its line.
  void finish();

 private:
  void draw(double done, long frames);

  using Clock = std::chrono::steady_clock;
  double total_;
  std::FILE* out_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_;
  double done_ = 0;
  long frames_ = 0;
};

}  // namespace yulora
