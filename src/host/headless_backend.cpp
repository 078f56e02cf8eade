/*
 * Ends a headless run whose program waits for a key once the script has none left, marking the
 * screen before it throws.
 */
#include "host/headless_backend.h"

#include <string>

#include "host/run_ends.h"
#include "machine/machine.h"

namespace yulora {

void HeadlessBackend::noKey(Machine& machine, std::string_view where) {
  machine.markScreen("nokeys");
  throw KeysRanOut("headless: the key script ran out while waiting for a key at " +
                   std::string(where));
}

}  // namespace yulora
