/*
 * Ends the program when a key is awaited and the script has none left, marking the screen before
 * it throws.
 */
#include "host/headless_backend.h"

#include <string>

#include "machine/machine.h"
#include "system/program_exit.h"

namespace yulora {

void HeadlessBackend::noKey(Machine& machine, std::string_view where) {
  machine.markScreen("nokeys");
  throw ProgramExit{kExitOutOfKeys, "headless: the key script ran out while waiting for a key at " +
                                        std::string(where)};
}

}  // namespace yulora
