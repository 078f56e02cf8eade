/*
 * Picks the headless or the window backend. Nothing is built until the returned function is
 * called, and it keeps its own copy of the window setup.
 */
#include "app/backend_choice.h"

#include "host/headless_backend.h"

namespace yulora {

std::function<std::unique_ptr<Backend>()> chooseBackend(bool headless, const WindowSetup& window) {
  return [headless, window]() -> std::unique_ptr<Backend> {
    if (headless) return std::make_unique<HeadlessBackend>();
    return std::make_unique<SdlBackend>(window);
  };
}

}  // namespace yulora
