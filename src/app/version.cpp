/*
 * Returns the version text that the build supplies as a macro.
 */
#include "app/version.h"

namespace yulora {

std::string programVersion() {
  return YULORA_VERSION;
}

}  // namespace yulora
