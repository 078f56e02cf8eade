#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace yulora {

// How far a job of many rows is. On a terminal one line kept up to date: a bar, rows done,
// rows failed (refused ones too), time left; elsewhere (a log, a pipe) a plain line as each
// row is done, every line with the time of day.
class RowProgress {
 public:
  // total: the rows to make; refused: the rows already failed for what the list says; what:
  // the things counted, as the bar names them.
  RowProgress(int total, int refused, std::FILE* out, const char* what = "rows");
  // what: the row's line for a log.
  void rowDone(const std::string& what, bool failed);
  // A message that must not be drawn over: on its own line, the bar drawn again below it.
  void say(const std::string& line, std::FILE* to);
  void finish();

 private:
  void draw();

  using Clock = std::chrono::steady_clock;
  int total_;
  std::FILE* out_;
  const char* what_;
  bool terminal_;
  int done_ = 0, failed_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
};

}  // namespace yulora
