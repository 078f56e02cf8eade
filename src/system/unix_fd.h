#pragma once

#include <unistd.h>

namespace yulora {

// A file descriptor closed when it goes out of scope.
class UnixFd {
 public:
  explicit UnixFd(int fd = -1) : fd_(fd) {}
  ~UnixFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UnixFd(const UnixFd&) = delete;
  UnixFd& operator=(const UnixFd&) = delete;
  UnixFd(UnixFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UnixFd& operator=(UnixFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }

  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now and gives close's result, so that a late write error is not lost.
  int close() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

}  // namespace yulora
