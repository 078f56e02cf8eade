#include "host/desktop_notice.h"

#include <libnotify/notify.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace yulora {

namespace {

// Without a session bus the library would try to start one; a user with no desktop session
// gets no notice instead.
bool hasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

}  // namespace

bool notifyDesktop(const std::string& title, const std::string& body) {
  if (!hasSessionBus()) return false;
  if (!notify_is_initted() && !notify_init("Yulora")) return false;
  NotifyNotification* notice =
      notify_notification_new(title.c_str(), body.c_str(), "org.yulora.Yulora");
  notify_notification_set_hint(notice, "desktop-entry", g_variant_new_string("org.yulora.Yulora"));
  GError* error = nullptr;
  const bool shown = notify_notification_show(notice, &error);
  if (error) g_error_free(error);
  g_object_unref(notice);
  return shown;
}

}  // namespace yulora
