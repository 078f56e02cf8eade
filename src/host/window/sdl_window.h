#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/window/delayed_picture.h"
#include "machine/palette.h"
#include "machine/screen_memory.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace yulora {

// The window and the picture in it: the screen scaled up with crisp pixels at the monitor's
// 4:3, black bars beside it. It draws only when its picture changes or the window asks.
class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts SDL's video and events. Throws ProgramExit kExitCommandLine when there is no
  // display, with the hints for a run without one (`command` is how the user types this
  // program).
  SdlWindow(int scale, bool fullscreen, const std::string& command, std::FILE* log);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the picture unless it is the one shown and nothing asked for a redraw; nothing
  // keeps what the window shows.
  void show(const DelayedPicture::Picture* picture);
  // The window was uncovered, resized or lost its textures: the next show draws.
  void mustRedraw() { mustRedraw_ = true; }
  void toggleFullscreen();
  // When the first picture went up; the epoch while none has.
  Clock::time_point firstPicture() const { return firstPicture_; }

 private:
  void draw();
  // Refits the blocky upscale's texture to the whole multiples for a picture this big.
  void fitPrescale(int width, int height);

  std::FILE* log_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screenTexture_ = nullptr;
  SDL_Texture* scaledTexture_ = nullptr;
  int prescaleAcross_ = 0, prescaleDown_ = 0;  // the blocky upscale's whole multiples
  bool mustRedraw_ = true;
  std::array<std::uint8_t, kScreenBytes> shown_{};
  Palette shownPalette_{};
  Clock::time_point firstPicture_{};
};

}  // namespace yulora
