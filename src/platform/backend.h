#pragma once

#include <string_view>

namespace yulora {

class Machine;

// What differs between running in a window and running headless. The machine calls these;
// the show never sees which backend it runs on.
class Backend {
 public:
  virtual ~Backend() = default;

  // The machine clock has moved: keep up with it (present the screen, feed the sound, read
  // the keyboard and, for a real-time backend, let the wall clock catch up).
  virtual void sync(Machine& machine) = 0;
  // The program looked for a key and found none, with the key script used up. A real-time
  // backend lets the user type; the headless one cannot and ends the program.
  virtual void noKey(Machine& machine, std::string_view where) = 0;
  // Start-up has measured the machine: the show's own time begins here. The user does not
  // wait for the measurement, nor does a recording show it.
  virtual void startShow(Machine& machine) { (void)machine; }
  // The program ends: flush what is still to be seen and heard.
  virtual void finish(Machine& machine) { (void)machine; }
};

}  // namespace yulora
