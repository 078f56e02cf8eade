#pragma once

#include <cstddef>
#include <vector>

namespace yulora::testing {

// One stretch of sound between two silences, as sample indices [begin, end).
struct Tone {
  std::size_t begin, end;
};

// The tones of `x`, a voice or what a card took of it, in order.
inline std::vector<Tone> tonesIn(const std::vector<float>& x) {
  std::vector<Tone> tones;
  for (std::size_t i = 0; i < x.size();) {
    if (x[i] == 0.0f) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < x.size() && x[j] != 0.0f) ++j;
    tones.push_back({i, j});
    i = j;
  }
  return tones;
}

}  // namespace yulora::testing
