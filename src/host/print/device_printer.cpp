/*
 * Writes a printout straight to a descriptor that write() opens when none is open. Ending or
 * abandoning the job closes it, as does a failed write, so the next write opens the path again.
 */
#include "host/print/device_printer.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "machine/dos_error.h"
#include "system/output_device.h"

namespace yulora {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitStepMs = 100;

}  // namespace

void DevicePrinter::open() {
  if (fd_.ok()) return;
  fd_ = UnixFd(openForAppending(path_));
  if (!fd_.ok()) printerFailure(kDeviceTimeout, path_.string(), std::strerror(errno));
}

void DevicePrinter::write(std::string_view bytes) {
  open();
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(timeoutSeconds_));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // EAGAIN, EINTR and a count of zero are no failures: they go on to the wait below, then the
    // write is tried again from `done`.
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      // Kept before close(), which may change errno.
      const int e = errno;
      close();
      printerFailure(kDeviceFault, path_.string(), std::strerror(e));
    }
    // No room: wait for some, a moment at a time, as long as the printer is given.
    if (whileWaiting_) whileWaiting_();
    if (Clock::now() >= deadline) {
      close();
      printerFailure(kDeviceTimeout, path_.string(),
                     "it took nothing for " + secondsText(timeoutSeconds_));
    }
    // The result is not needed: whether the device has room shows at the next write.
    pollfd p{fd_.get(), POLLOUT, 0};
    ::poll(&p, 1, kWaitStepMs);
  }
}

void DevicePrinter::close() noexcept {
  fd_.close();
}

}  // namespace yulora
