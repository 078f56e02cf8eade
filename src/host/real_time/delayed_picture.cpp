/*
 * Holds pictures oldest first and drops passed ones on lookup, so the times asked for must not go
 * back.
 */
#include "host/real_time/delayed_picture.h"

namespace yulora {

void DelayedPicture::keep(MachineTicks at, const std::array<std::uint8_t, kScreenBytes>& screen,
                          const Palette& palette) {
  // An unchanged screen keeps its earlier start time.
  if (!pictures_.empty() && pictures_.back().screen == screen &&
      pictures_.back().palette == palette)
    return;
  if (pictures_.size() == kMost) pictures_.pop_front();
  pictures_.push_back({at, screen, palette});
}

// The pointer leads into the deque: a later keep() or at() may drop that picture.
const DelayedPicture::Picture* DelayedPicture::at(MachineTicks t) {
  while (pictures_.size() >= 2 && pictures_[1].at <= t) pictures_.pop_front();
  if (pictures_.empty() || pictures_.front().at > t) return nullptr;
  return &pictures_.front();
}

std::optional<MachineTicks> DelayedPicture::nextAfter(MachineTicks t) const {
  for (const Picture& p : pictures_)
    if (p.at > t) return p.at;
  return std::nullopt;
}

}  // namespace yulora
