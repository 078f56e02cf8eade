/*
 * Turns SDL's events into typed keys for the machine, window redraws and fullscreen switches, or
 * into an exception that ends the run. SdlBackend::sync pumps the queue dry, then waits; both ways
 * lead to the same handler. Characters come from text events and the other keys from key-down
 * events, so that no press is typed twice.
 */
#include "host/window/window_events.h"

#include <SDL.h>

#include <csignal>
#include <string_view>
#include <thread>
#include <utility>

#include "host/run_ends.h"
#include "host/window/sdl_window.h"
#include "host/window/window_ends.h"
#include "machine/code_page.h"
#include "machine/machine.h"

namespace yulora {

namespace {

Key keyFor(const SDL_Keysym& sym) {
  switch (sym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key(1, kEnter);
    case SDLK_BACKSPACE:
      return Key(1, kBackspace);
    case SDLK_ESCAPE:
      return Key(1, kEscape);
    case SDLK_UP:
      return extendedKey(72);
    case SDLK_DOWN:
      return extendedKey(80);
    case SDLK_LEFT:
      return extendedKey(75);
    case SDLK_RIGHT:
      return extendedKey(77);
    case SDLK_HOME:
      return extendedKey(71);
    case SDLK_END:
      return extendedKey(79);
    case SDLK_PAGEUP:
      return extendedKey(73);
    case SDLK_PAGEDOWN:
      return extendedKey(81);
    case SDLK_INSERT:
      return extendedKey(82);
    case SDLK_DELETE:
      return extendedKey(83);
    default:
      break;
  }
  // SDL numbers these keys in a row: F3 gives 2 + 1 = 3.
  if (sym.sym >= SDLK_F1 && sym.sym <= SDLK_F10) return functionKey(sym.sym - SDLK_F1 + 1);
  // Empty for the rest; printable keys arrive as text.
  return {};
}

}  // namespace

void WindowEvents::pump(Machine& machine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(machine, e);
}

void WindowEvents::wait(std::chrono::steady_clock::duration span, Machine& machine) {
  if (span <= std::chrono::steady_clock::duration::zero()) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(span).count();
  // SDL's timeout takes whole milliseconds: of 16.7 ms it waits 16, and when the caller comes back
  // the last 0.7 is slept below, as a timeout of 0 would not wait.
  if (window_ && ms >= 1) {
    SDL_Event e;
    // One event ends the wait early; others queued stay for the next pump.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) handle(machine, e);
    return;
  }
  std::this_thread::sleep_for(span);
}

void WindowEvents::handle(Machine& machine, const SDL_Event& e) {
  if (e.type == SDL_QUIT) throw WindowClosed();
  if ((e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET) && window_)
    window_->mustRedraw();
  if (e.type == SDL_TEXTINPUT) {
    // What the keyboard's layout, a compose key or an input method made of the keys, in UTF-8.
    const std::string_view text = e.text.text;
    for (std::size_t i = 0; i < text.size();)
      if (const auto c = nextUtf8(text, i))
        for (Key& k : keysTyping(*c)) machine.keyboard().type(std::move(k));
    return;
  }
  if (e.type != SDL_KEYDOWN) return;
  const SDL_Keysym& sym = e.key.keysym;
  // Looked at before keyFor, or Alt+Enter would type Enter too.
  if (sym.sym == SDLK_F11 || (sym.sym == SDLK_RETURN && (sym.mod & KMOD_ALT))) {
    if (window_) window_->toggleFullscreen();
    return;
  }
  if (sym.sym == SDLK_c && (sym.mod & KMOD_CTRL)) throw Interrupted(SIGINT);
  Key k = keyFor(sym);
  if (!k.empty()) machine.keyboard().type(std::move(k));
}

}  // namespace yulora
