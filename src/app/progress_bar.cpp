/*
 * Draws a job's progress over itself on one terminal line, using a carriage return. Updates are
 * remembered even when they are not drawn, so that finish can show the last one.
 */
#include "app/progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace yulora {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedraw = std::chrono::milliseconds(100);

}  // namespace

// A null out_ marks output that is no terminal, and update and finish test it before drawing.
ProgressBar::ProgressBar(double total, std::FILE* out)
    : total_(total), out_(isatty(fileno(out)) ? out : nullptr) {}

void ProgressBar::update(double done, long frames) {
  done_ = done;
  frames_ = frames;
  if (!out_) return;
  const auto now = Clock::now();
  // The first update draws at once; later ones wait until 100 ms have passed since the last
  // drawing.
  if (shown_ && now - lastDraw_ < kRedraw) return;
  lastDraw_ = now;
  draw(done, frames);
}

void ProgressBar::draw(double done, long frames) {
  const double part = total_ > 0 ? std::clamp(done / total_, 0.0, 1.0) : 1.0;
  // The bar rounds but the percentage is cut off: at 0.99 all 30 marks are filled while the number
  // still says 99.
  const int filled = static_cast<int>(part * kBarWidth + 0.5);
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(out_, "\r[%s] %3d %%  %ld frames  %.1fx real time ", bar.c_str(),
               static_cast<int>(part * 100), frames, wall > 0 ? done / wall : 0.0);
  std::fflush(out_);
  shown_ = true;
}

void ProgressBar::finish() {
  if (!out_) return;
  draw(done_, frames_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace yulora
