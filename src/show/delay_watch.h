#pragma once

#include <cstdint>

namespace yulora {

// Whoever follows the scenes' paced delays, where each frame of an animation stands: told of
// every delay as it starts, by its length in delay units, before the clock moves through it.
class DelayWatch {
 public:
  virtual ~DelayWatch() = default;
  virtual void delayStarts(std::int16_t units) = 0;
};

}  // namespace yulora
