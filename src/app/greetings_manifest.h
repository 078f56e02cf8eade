#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// What the greetings folder notes of one output it holds: the message and the options it was
// made with, and a hash of its bytes, so that a later run knows the file there is that very
// greeting.
struct ManifestEntry {
  std::string output;   // the file's name in the folder
  std::string message;  // "LINE 1/LINE 2/LINE 3"
  std::string options;  // what else shaped the file
  std::string hash;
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
  // Notes the entry, in place of any other for the same output.
  void note(const ManifestEntry& e);
  // The manifest as CSV: a header, then a line an output.
  std::string text() const;
  // Adds the other's entries beside its own (several may then be noted for one output).
  void merge(const GreetingsManifest& other);
  // Adds the entries of a manifest's text; throws ProgramExit (kExitError) when it is not one.
  void read(std::string_view text);

 private:
  std::vector<ManifestEntry> entries_;
};

// The manifest a run writes in dir: shards of a list each keep their own, so that runs sharing
// the folder never write the same file.
std::filesystem::path manifestPath(const std::filesystem::path& dir, int shardIndex,
                                   int shardCount);

// Every manifest in dir, whichever run wrote it. A file under a manifest's name that is not one
// was not written by this program: it stops the run (ProgramExit, kExitError) rather than be
// replaced, unless `force`, when it is passed over with a warning on standard error (its
// outputs are then made again, and it is replaced).
GreetingsManifest readManifests(const std::filesystem::path& dir, bool force);

}  // namespace yulora
