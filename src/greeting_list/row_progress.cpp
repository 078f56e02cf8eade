/*
 * Reports the progress of a job, as a redrawn bar on a terminal or as dated lines elsewhere. The
 * constructor settles which by asking whether the output is a terminal. Each finished row moves
 * the counters on which drawing relies.
 */
#include "greeting_list/row_progress.h"

#include <time.h>
#include <unistd.h>

namespace yulora {

namespace {

constexpr int kBarWidth = 30;

std::string hms(double seconds) {
  // Adding a half rounds to the nearest second: 3661.6 becomes 3662, shown as 1:01:02.
  const long s = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

// For a log read later: when each line was written.
std::string timeOfDay() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[32];
  strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

RowProgress::RowProgress(int total, int refused, std::FILE* out, const char* what)
    : total_(total), out_(out), what_(what), terminal_(isatty(fileno(out)) != 0), failed_(refused) {
  if (terminal_ && total_ > 0) draw();
}

void RowProgress::rowDone(const std::string& what, bool failed) {
  ++done_;
  failed_ += failed;
  if (terminal_)
    draw();
  else
    std::fprintf(out_, "%s [%d/%d] %s\n", timeOfDay().c_str(), done_, total_, what.c_str());
  std::fflush(out_);
}

void RowProgress::say(const std::string& line, std::FILE* to) {
  // The erasing is flushed before the message is written, since the message may go to another
  // stream that reaches the same terminal.
  if (terminal_ && shown_) std::fputs("\r\033[K", out_), std::fflush(out_);
  if (terminal_)
    std::fprintf(to, "%s\n", line.c_str());
  else
    std::fprintf(to, "%s %s\n", timeOfDay().c_str(), line.c_str());
  std::fflush(to);
  if (terminal_ && shown_) draw();
}

void RowProgress::draw() {
  // Rounds down: 7 of 20 rows fill 10 of the 30 places. A total of zero shows a full bar instead
  // of dividing by zero; done_ must not exceed total_, or the count of dots would be negative.
  const int filled = total_ > 0 ? done_ * kBarWidth / total_ : kBarWidth;
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  // Assumes the remaining rows take the average time so far: 4 of 10 rows in 60 seconds leave 6 *
  // 15 seconds, "0:01:30 left".
  const std::string left =
      done_ > 0 && done_ < total_ ? hms(wall / done_ * (total_ - done_)) + " left" : "";
  std::fprintf(out_, "\r\033[K[%s%s] %d/%d %s  %d failed  %s", std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, '.').c_str(), done_, total_, what_, failed_,
               left.c_str());
  std::fflush(out_);
  shown_ = true;
}

void RowProgress::finish() {
  if (terminal_ && shown_) std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace yulora
