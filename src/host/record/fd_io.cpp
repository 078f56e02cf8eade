/*
 * Lets FFmpeg read, write and seek on an open descriptor through callbacks. The position lives in
 * FdStream and is passed to pread and pwrite, so the descriptor's own offset plays no part and
 * several streams can share one descriptor.
 */
#include "host/record/fd_io.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace yulora {

namespace {

constexpr int kIoBufferBytes = 1 << 16;

int writeToFd(void* opaque, std::uint8_t* buf, int size) {
  auto* s = static_cast<FdStream*>(opaque);
  int done = 0;
  while (done < size) {
    // A write may take only part: if 40000 of 65536 bytes go out, the next round writes the other
    // 25536.
    const ssize_t n = ::pwrite(s->fd, buf + done, size - done, s->pos + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    done += static_cast<int>(n);
  }
  s->pos += done;
  return done;
}

int readFromFd(void* opaque, std::uint8_t* buf, int size) {
  auto* s = static_cast<FdStream*>(opaque);
  for (;;) {
    const ssize_t n = ::pread(s->fd, buf, size, s->pos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    // FFmpeg expects the end of the file as this code, not as a count of zero.
    if (n == 0) return AVERROR_EOF;
    s->pos += n;
    return static_cast<int>(n);
  }
}

std::int64_t seekInFd(void* opaque, std::int64_t offset, int whence) {
  auto* s = static_cast<FdStream*>(opaque);
  struct stat st {};
  if ((whence & AVSEEK_SIZE) || (whence & ~AVSEEK_FORCE) == SEEK_END)
    if (::fstat(s->fd, &st) != 0) return AVERROR(errno);
  // A size query leaves the position where it was.
  if (whence & AVSEEK_SIZE) return st.st_size;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      s->pos = offset;
      break;
    case SEEK_CUR:
      s->pos += offset;
      break;
    case SEEK_END:
      s->pos = st.st_size + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  return s->pos;
}

}  // namespace

AVIOContext* fdContext(FdStream* stream, bool write) {
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferBytes));
  if (!buffer) return nullptr;
  AVIOContext* io =
      avio_alloc_context(buffer, kIoBufferBytes, write ? 1 : 0, stream,
                         write ? nullptr : readFromFd, write ? writeToFd : nullptr, seekInFd);
  // On success the context holds the buffer; the stream stays the caller's and must outlive the
  // context.
  if (!io) av_free(buffer);
  return io;
}

void freeFdContext(AVIOContext*& io) {
  if (!io) return;
  // avio_context_free() neither frees the buffer nor flushes it, so a writer calls avio_flush()
  // first.
  av_freep(&io->buffer);
  avio_context_free(&io);
}

}  // namespace yulora
