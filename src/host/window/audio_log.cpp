#include "host/window/audio_log.h"

#include <cerrno>

#include "system/program_stop.h"

namespace yulora {

AudioLog::AudioLog(const std::filesystem::path& file) : out_(beginRunFile(file, "the audio log")) {
  cookie_io_functions_t io{};
  io.write = &AudioLog::take;
  stream_ = ::fopencookie(this, "w", io);
  if (!stream_) out_.fail(errno);
}

AudioLog::~AudioLog() {
  // A run that ended on an error keeps what it logged; the error itself is told already.
  if (committed_) return;
  try {
    commit();
  } catch (const OutputFileError&) {
    // The temporary goes with out_; the old log stays.
  }
}

// The stream's buffer comes here: a full disk is remembered with its reason, which the
// stream itself would keep only as a flag.
ssize_t AudioLog::take(void* self, const char* bytes, std::size_t size) {
  auto* log = static_cast<AudioLog*>(self);
  try {
    log->out_.write(std::string_view(bytes, size));
    return static_cast<ssize_t>(size);
  } catch (const FileError& e) {
    if (log->failure_.empty()) log->failure_ = e.what();
    errno = e.errnum();
    return -1;
  }
}

void AudioLog::closeStream() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

void AudioLog::commit() {
  committed_ = true;
  closeStream();  // writes what the buffer still holds
  if (failure_.empty()) {
    try {
      out_.commit();
      return;
    } catch (const FileError& e) {
      failure_ = e.what();
    }
  }
  throw OutputFileError("the audio log: " + failure_);
}

}  // namespace yulora
