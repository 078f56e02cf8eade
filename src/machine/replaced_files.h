#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "machine/file_error.h"

namespace yulora {

// Files that replace others all together or not at all. Each new file is written whole
// beside its target under a fresh name that no one else holds (so a link or a leftover in
// the target's place is never written through) and synced to the disk; commit then renames
// them into place, so a target is always either its old file or its new one. Whatever is not
// committed is removed again. Throws FileError naming the file and the system's reason.
class ReplacedFiles {
 public:
  ReplacedFiles() = default;
  ~ReplacedFiles();
  ReplacedFiles(const ReplacedFiles&) = delete;
  ReplacedFiles& operator=(const ReplacedFiles&) = delete;

  void stage(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
  void commit();

 private:
  struct Staged {
    std::filesystem::path temp, target;
  };
  void discard() noexcept;

  std::vector<Staged> staged_;
};

// One file replaced whole: stage and commit.
void replaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
inline void replaceFile(const std::filesystem::path& target, std::string_view bytes) {
  replaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace yulora
