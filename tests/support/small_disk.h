#pragma once

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace yulora::testing {

// A file system of its own, a few hundred kilobytes of memory (tmpfs), mounted on a temp
// folder for as long as it lives: what a full disk does to a writer, for real. Mounting needs
// root; elsewhere mounted() is false and why() says so.
class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes = 512 * 1024);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Takes every byte still free with a file of that name: the next write fails.
  void fill(const std::string& filler = ".filler") const;

 private:
  TempDir dir_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace yulora::testing
