#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "system/replaced_files.h"

namespace yulora {

// The window's log of its timing, written as any file of the program is: beside its name,
// taking it once the run is over, so a run killed on the way leaves the old log whole and a
// link at the name is replaced, never written through. The window and the sound card's thread
// write to stream() as they go.
class AudioLog {
 public:
  // Throws OutputFileError when the file cannot be begun.
  explicit AudioLog(const std::filesystem::path& file);
  ~AudioLog();
  AudioLog(const AudioLog&) = delete;
  AudioLog& operator=(const AudioLog&) = delete;

  std::FILE* stream() const { return stream_; }
  // Takes the name. Throws OutputFileError with the first reason a write failed.
  void commit();

 private:
  static ssize_t take(void* self, const char* bytes, std::size_t size);
  void closeStream();

  OutputFile out_;
  std::FILE* stream_ = nullptr;
  std::string failure_;  // the first write that failed, said in the file's words
  bool committed_ = false;
};

}  // namespace yulora
