// The window's text input: what a keyboard layout, a compose key or an input method makes of
// the keys reaches the machine as the PC's keys; and the window's own ends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "host/window/window_events.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

struct EventQueue {
  EventQueue() { ok = SDL_Init(SDL_INIT_EVENTS) == 0; }
  ~EventQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  void text(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  bool ok = false;
};

std::vector<Key> keysTyped(Machine& m) {
  std::vector<Key> keys;
  while (m.keyboard().waiting()) keys.push_back(m.keyboard().poll());
  return keys;
}

TEST(WindowTextInput, AccentedLettersBecomeThePCsCodesAndOthersTheirPlainLetters) {
  EventQueue queue;
  ASSERT_TRUE(queue.ok) << SDL_GetError();
  testing::TestMachine t;
  WindowEvents events(nullptr);
  // One event a character, as a compose key gives them, and a word at once, as an input
  // method may; what the PC has no key for is left out.
  for (const char* text : {"j", "o", "s", "é", "É", "à", "Ł", "€", "Zoë\tñ"}) queue.text(text);
  events.pump(*t.machine);
  const std::vector<Key> expect{"j", "o", "s", "\x82", "\x90", "\x85",
                                "L", "Z", "o", "\x89", "\xA4"};
  EXPECT_EQ(keysTyped(*t.machine), expect);
}

// Closing the window ends the show as its Exit does; Ctrl+C in it is the terminal's Ctrl+C.
TEST(WindowEvents, ClosingTheWindowEndsTheRunAndCtrlCInterruptsIt) {
  testing::TestMachine t;
  WindowEvents events(nullptr);
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_Event ctrlC{};
  ctrlC.type = SDL_KEYDOWN;
  ctrlC.key.keysym.sym = SDLK_c;
  ctrlC.key.keysym.mod = KMOD_LCTRL;
  for (const auto& [event, code] : {std::pair{close, 0}, std::pair{ctrlC, 130}}) {
    EventQueue queue;  // a queue of its own: a pump left by a throw may hold a later event back
    ASSERT_TRUE(queue.ok) << SDL_GetError();
    queue.push(event);
    try {
      events.pump(*t.machine);
      ADD_FAILURE() << "the run went on after event " << event.type;
    } catch (const ProgramStop& e) {
      EXPECT_EQ(exitCodeOf(e), code);
      EXPECT_STREQ(e.what(), "");  // nothing to say
    }
  }
}

}  // namespace
}  // namespace yulora
