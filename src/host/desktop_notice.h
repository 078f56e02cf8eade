#pragma once

#include <string>

namespace yulora {

// Shows a notification on the user's desktop (the session bus's notification service):
// a title and a line or two. Returns false, having shown nothing, when there is no session
// bus or no service answers; it never stops the program.
bool notifyDesktop(const std::string& title, const std::string& body);

}  // namespace yulora
