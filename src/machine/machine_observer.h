#pragma once

#include <filesystem>
#include <string_view>

#include "machine/sound_queue.h"

namespace yulora {

class Machine;

// Whatever follows the machine from outside: the backend that presents it, a log of its
// sound, dumps of its screen. The machine tells these what happens and knows nothing else of
// who listens.
class MachineObserver {
 public:
  virtual ~MachineObserver() = default;

  // The machine clock has moved.
  virtual void sync(Machine& machine) { (void)machine; }
  // The program looked for a key and found none, with the key script used up.
  virtual void noKey(Machine& machine, std::string_view where) {
    (void)machine;
    (void)where;
  }
  // A tone or pause joined the tone queue.
  virtual void soundQueued(const SoundEntry& entry) { (void)entry; }
  // The program reached a moment whose screen is worth keeping (after a show step, at a key
  // wait); the label names the moment.
  virtual void screenMarked(const Machine& machine, std::string_view label) {
    (void)machine;
    (void)label;
  }
  // The program saved a file the user will want to find (the message's NAME.DAT).
  virtual void fileSaved(const Machine& machine, const std::filesystem::path& file) {
    (void)machine;
    (void)file;
  }
};

}  // namespace yulora
