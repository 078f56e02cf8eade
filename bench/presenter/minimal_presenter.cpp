// The least a program can do to show a 320x200 picture in a window: the picture uploaded as
// it is and stretched to the window by the renderer, `pictures` times evenly over `seconds`.
// The window benchmark weighs the show's window against it.
//
//   yulora_minimal_presenter WIDTH HEIGHT PICTURES SECONDS
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT PICTURES SECONDS\n", argv[0]);
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const long pictures = std::atol(argv[3]);
  const double seconds = std::atof(argv[4]);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("presenter", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, 0);
  // The same kind of renderer the show takes: without a graphics device, the window's own.
  std::error_code noDevice;
  const bool device = std::filesystem::exists("/dev/dri", noDevice);
  if (!device) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, device ? 0 : SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, 320, 200)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "no window (%s)\n", SDL_GetError());
    return 1;
  }
  // Four colours in bands that move by a pixel each picture, so every picture is new.
  const std::uint32_t colours[4] = {0xFF000000u, 0xFF55FFFFu, 0xFFFF55FFu, 0xFFFFFFFFu};
  std::vector<std::uint32_t> picture(320 * 200);
  const Uint64 start = SDL_GetPerformanceCounter();
  const double tick = double(SDL_GetPerformanceFrequency());
  for (long n = 0; n < pictures; ++n) {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) picture[y * 320 + x] = colours[((x + y + n) / 8) & 3];
    SDL_UpdateTexture(texture, nullptr, picture.data(), 320 * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    const double due = seconds * double(n + 1) / double(pictures);
    const double now = double(SDL_GetPerformanceCounter() - start) / tick;
    if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000));
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
