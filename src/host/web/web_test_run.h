#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/backend.h"
#include "host/run_ends.h"
#include "host/web/page_calls.h"
#include "machine/machine.h"

namespace yulora {

// A test of the page: the show runs on the machine clock without waiting, as headless; every
// marked screen and queued sound is reported to the page, and the run ends when the key
// script does.
class WebTestRun : public Backend {
 public:
  void noKey(Machine& machine, std::string_view where) override {
    yulora_web_mark("nokeys", screenHash(machine).c_str());
    throw KeysRanOut("test: the key script ran out while waiting for a key at " +
                     std::string(where));
  }
  void soundQueued(const SoundEntry& entry) override {
    yulora_web_sound(static_cast<double>(entry.start), entry.frequency, entry.ticks);
  }
  void screenMarked(const Machine& machine, std::string_view label) override {
    yulora_web_mark(std::string(label).c_str(), screenHash(machine).c_str());
  }

 private:
  // FNV-1a over the screen memory: a short name for a screen that a test compares.
  static std::string screenHash(const Machine& machine) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : machine.screen().bytes()) h = (h ^ b) * 1099511628211ull;
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
  }
};

}  // namespace yulora
