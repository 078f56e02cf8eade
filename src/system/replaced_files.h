#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "system/file_error.h"
#include "system/unix_fd.h"

namespace yulora {

// The one way the program writes a file. The new file is written whole beside its target,
// nameless where the file system allows (so a run killed on the way leaves nothing), else
// under a fresh name that no one else holds (so a link or a leftover in the target's place is
// never written through, and two runs writing one target never share a file), removed on
// every way out and on the signals that end the program. Once complete it gets the target's
// permissions (a private file stays private), is synced to the disk and renamed into place:
// the target is always either its old file or its new one. Throws FileError naming the target
// and the system's reason.
class OutputFile {
 public:
  explicit OutputFile(std::filesystem::path target);
  ~OutputFile();
  OutputFile(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile& operator=(OutputFile&&) = delete;

  const std::filesystem::path& target() const { return target_; }
  // Open for reading and writing, for a writer that streams or seeks (the video's muxer).
  int fd() const { return fd_.get(); }

  void write(std::span<const std::uint8_t> bytes);
  void write(std::string_view bytes) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }
  // At an offset, leaving the end where it is (a header filled in once the length is known).
  void writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);

  // Complete: the target's permissions, and on the disk unless `sync` is false (for files
  // that come by the thousand and are worth little alone, like frames).
  void finish(bool sync = true);
  // What finish(true) adds: the file on the disk.
  void sync();
  // Sets the disk writing the file without waiting for it, for a sync() later to be quick.
  void startSync();
  // Takes the target's name. Only after finish.
  void placeIn(bool sync = true);
  // finish and placeIn.
  void commit(bool sync = true) {
    finish(sync);
    placeIn(sync);
  }

  // Throws a FileError for the target from errno.
  [[noreturn]] void fail(int errnum) const;

 private:
  void nameTemporary();
  void dropName() noexcept;

  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty while the file has no name
  UnixFd fd_;
  int held_ = -1;  // its slot among the temporaries removed on a signal
  bool placed_ = false;
};

// An OutputFile for one of the files a run writes as it goes (a log); one that cannot be begun
// ends the run: OutputFileError saying what the file is for ("the sound log: ...").
OutputFile beginRunFile(const std::filesystem::path& target, std::string_view what);

// Files that replace others all together or not at all: each written whole first (stage),
// then all synced to the disk and renamed into place (commit). Whatever is not committed is
// removed again.
class ReplacedFiles {
 public:
  void stage(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
             bool sync = true);
  void commit();

 private:
  struct Staged {
    OutputFile file;
    bool sync;
  };
  void syncAll();
  std::vector<Staged> staged_;
  bool sync_ = true;
};

// One file replaced whole: stage and commit.
void replaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                 bool sync = true);
inline void replaceFile(const std::filesystem::path& target, std::string_view bytes,
                        bool sync = true) {
  replaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
              sync);
}

// Puts on the disk every file written unsynced in the folder (as many at once as the disk
// takes), for files that come by the thousand. Throws FileError.
void syncFilesIn(const std::filesystem::path& folder);

}  // namespace yulora
