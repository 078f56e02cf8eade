#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// A file's size and the time it was last written, as the folder's file system keeps them.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t writtenNs = 0;  // 0: not known (a manifest of an older run)
  bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file in the folder; none for anything else (a link is never taken for
// one) or a file that is not there.
std::optional<FileStamp> stampOf(const std::filesystem::path& file);

// What the greetings folder notes of one output it holds: the message and the options it was
// made with, a hash of its bytes, and its size and time once written, so that a later run
// knows the file there is that very greeting without reading it again.
struct ManifestEntry {
  std::string output;   // the file's name in the folder
  std::string message;  // "LINE 1/LINE 2/LINE 3"
  std::string options;  // what else shaped the file
  std::string hash;
  FileStamp stamp;
  bool operator==(const ManifestEntry&) const = default;
};

// A hash of a file's bytes, as the manifest notes it.
std::string contentHash(std::span<const std::uint8_t> bytes);
inline std::string contentHash(std::string_view bytes) {
  return contentHash(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

class GreetingsManifest {
 public:
  // Whether the entry is noted, word for word.
  bool holds(const ManifestEntry& e) const;
  // Whether any entry is for that output: a file of that name is one this program made.
  bool owns(const std::string& output) const;
  // The entries noted for that output made of that message with those options (several
  // shares of a list may each have noted one).
  std::vector<const ManifestEntry*> entriesFor(const std::string& output,
                                               const std::string& message,
                                               const std::string& options) const;
  // Notes the entry, in place of any other for the same output.
  void note(const ManifestEntry& e);
  // The manifest as CSV: a header, then a line an output.
  std::string text() const;
  // Adds the other's entries beside its own (several may then be noted for one output).
  void merge(const GreetingsManifest& other);
  // Adds the entries of a manifest's text, of this run's kind or of an older run's (no sizes
  // and times); throws ListError when it is not one.
  void read(std::string_view text);

 private:
  std::multimap<std::string, ManifestEntry> entries_;  // by output
};

// The manifest a run writes in dir: shards of a list each keep their own, so that runs sharing
// the folder never write the same file.
std::filesystem::path manifestPath(const std::filesystem::path& dir, int shardIndex,
                                   int shardCount);

// Every manifest in dir, whichever run wrote it. A file under a manifest's name that is not one
// was not written by this program: it stops the run (ListError) rather than be
// replaced, unless `force`, when it is passed over with a warning on standard error (its
// outputs are then made again, and it is replaced).
GreetingsManifest readManifests(const std::filesystem::path& dir, bool force);

}  // namespace yulora
