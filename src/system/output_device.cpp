/*
 * A newly created file gets mode 0666 less the umask; programs started by exec do not inherit the
 * descriptor.
 */
#include "system/output_device.h"

#include <fcntl.h>

namespace yulora {

int openForAppending(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0666);
}

}  // namespace yulora
