#pragma once

#include <chrono>

union SDL_Event;

namespace yulora {

class Machine;
class SdlWindow;

// What the user does, turned into the machine's keys and the window's own business: typed
// characters and the special keys go to the keyboard, F11 or Alt+Enter toggle full screen,
// closing the window ends the program and Ctrl+C interrupts it.
class WindowEvents {
 public:
  // Without a window only the program's end is heard of.
  explicit WindowEvents(SdlWindow* window) : window_(window) {}

  // Handles every event that is waiting.
  void pump(Machine& machine);
  // Sleeps for `span`, or until the user does something (which is then handled).
  void wait(std::chrono::steady_clock::duration span, Machine& machine);

 private:
  void handle(Machine& machine, const SDL_Event& e);

  SdlWindow* window_;
};

}  // namespace yulora
