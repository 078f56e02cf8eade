#pragma once

#include "app/page/web_page.h"

namespace yulora {

// Writes the page the request asks for and says what it wrote; returns the exit code. Without
// the program built for the browser it throws PageError, saying how to get it.
int writeWebPage(const WebPageRequest& request);

}  // namespace yulora
