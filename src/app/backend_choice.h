#pragma once

#include <functional>
#include <memory>

#include "host/backend.h"
#include "host/window/sdl_backend.h"

namespace yulora {

// The backend the command line asks for: the window unless --headless.
std::function<std::unique_ptr<Backend>()> chooseBackend(bool headless, const WindowSetup& window);

}  // namespace yulora
