#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "machine/machine_clock.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

namespace yulora {

// The screen as it stood a moment ago. A sound card plays a little behind the machine; the
// window shows its pictures as late, so that picture and sound stay in step.
class DelayedPicture {
 public:
  struct Picture {
    MachineTicks at = 0;
    std::array<std::uint8_t, kScreenBytes> screen{};
    Palette palette{};
  };

  // Keeps the screen as it stood from machine time `at`, unless it is the one kept last.
  void keep(MachineTicks at, const std::array<std::uint8_t, kScreenBytes>& screen,
            const Palette& palette);
  // The picture that stood at machine time `t`, letting go of those before it; nothing when
  // every picture kept is younger.
  const Picture* at(MachineTicks t);
  // When the first picture kept after machine time `t` begins to stand; nothing when none is.
  std::optional<MachineTicks> nextAfter(MachineTicks t) const;
  std::size_t size() const { return pictures_.size(); }

 private:
  // Past this many the oldest go: a second or more of pictures changing every frame.
  static constexpr std::size_t kMost = 256;
  std::deque<Picture> pictures_;
};

}  // namespace yulora
