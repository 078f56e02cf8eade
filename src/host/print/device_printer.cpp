#include "host/print/device_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "machine/dos_error.h"
#include "system/file_error.h"
#include "system/output_device.h"
#include "system/replaced_files.h"

namespace yulora {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWaitStepMs = 100;

}  // namespace

void DevicePrinter::open() {
  if (fd_.ok()) return;
  fd_ = UnixFd(openForAppending(path_));
  if (!fd_.ok()) printerFailure(kDeviceTimeout, path_.string(), std::strerror(errno));
  struct stat st {};
  isFile_ = ::fstat(fd_.get(), &st) == 0 && S_ISREG(st.st_mode);
}

void DevicePrinter::write(std::string_view bytes) {
  open();
  if (isFile_)
    printout_ += bytes;
  else
    send(bytes);
}

void DevicePrinter::endJob() {
  if (isFile_ && !printout_.empty()) {
    open();
    const std::string printout = std::move(printout_);
    printout_.clear();
    appendWhole(printout);
  }
  close();
}

void DevicePrinter::abandonJob() noexcept {
  printout_.clear();
  close();
}

// The file with the printout added is made beside it and takes its name whole: a run killed
// on the way (a kill cuts a long write short at a page) or a full disk leaves it as it was.
void DevicePrinter::appendWhole(std::string_view printout) {
  close();
  try {
    OutputFile out(path_);
    const UnixFd old(::open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!old.ok() && errno != ENOENT) out.fail(errno);
    char buf[1 << 16];
    for (ssize_t n; old.ok() && (n = ::read(old.get(), buf, sizeof buf)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        out.fail(errno);
      }
      out.write(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    out.write(printout);
    out.commit();
  } catch (const FileError& e) {
    printerFailure(kDeviceFault, path_.string(), std::strerror(e.errnum()));
  }
}

void DevicePrinter::send(std::string_view bytes) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds_));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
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
    pollfd p{fd_.get(), POLLOUT, 0};
    ::poll(&p, 1, kWaitStepMs);
  }
}

void DevicePrinter::close() noexcept {
  fd_.close();
}

}  // namespace yulora
