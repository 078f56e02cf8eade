/*
 * Keeps the record of the outputs that runs have made, as CSV text that can be read back, searched
 * and written again. readManifests gathers a folder's manifests into one, and note and text build
 * the one to be stored. read and merge only append, so one output may have several entries until
 * note replaces them.
 */
#include "app/greetings_manifest.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "app/csv_records.h"
#include "system/file_error.h"
#include "system/program_exit.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// Also the test of the format: read() compares the first record with it exactly, so a renamed
// column makes earlier manifests count as foreign.
const std::vector<std::string> kHeader = {"output", "message", "options", "hash"};
constexpr std::size_t kManifestLimit = 64u << 20;

}  // namespace

std::string contentHash(std::span<const std::uint8_t> bytes) {
  // FNV-1a, 64 bits.
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  // The length is part of the text, so two files match only if their sizes agree too. No bytes at
  // all give "cbf29ce484222325-0".
  return std::string(text) + "-" + std::to_string(bytes.size());
}

bool GreetingsManifest::holds(const ManifestEntry& e) const {
  return std::find(entries_.begin(), entries_.end(), e) != entries_.end();
}

bool GreetingsManifest::owns(const std::string& output) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const ManifestEntry& e) { return e.output == output; });
}

void GreetingsManifest::note(const ManifestEntry& e) {
  std::erase_if(entries_, [&](const ManifestEntry& old) { return old.output == e.output; });
  entries_.push_back(e);
}

std::string GreetingsManifest::text() const {
  std::string out = csvLine(kHeader);
  for (const ManifestEntry& e : entries_) out += csvLine({e.output, e.message, e.options, e.hash});
  return out;
}

void GreetingsManifest::read(std::string_view text) {
  const std::vector<CsvRecord> records = readCsvRecords(text);
  if (records.empty() || records.front().fields != kHeader)
    throw ProgramExit{kExitError, "not a manifest of greetings"};
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& f = records[i].fields;
    if (f.size() != kHeader.size())
      throw ProgramExit{kExitError, "line " + std::to_string(records[i].line) + ": not an entry"};
    entries_.push_back({f[0], f[1], f[2], f[3]});
  }
}

void GreetingsManifest::merge(const GreetingsManifest& other) {
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
}

fs::path manifestPath(const fs::path& dir, int shardIndex, int shardCount) {
  // A list in one piece has the plain name; shard 3 of 8 gets "manifest-3-of-8.csv".
  if (shardCount <= 1) return dir / "manifest.csv";
  return dir /
         ("manifest-" + std::to_string(shardIndex) + "-of-" + std::to_string(shardCount) + ".csv");
}

GreetingsManifest readManifests(const fs::path& dir, bool force) {
  GreetingsManifest manifest;
  std::error_code ec;
  std::vector<fs::path> files;
  // A folder that cannot be opened ends the loop at once and gives an empty manifest, not an
  // error.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == "manifest.csv" || (name.starts_with("manifest-") && name.ends_with(".csv")))
      files.push_back(it->path());
  }
  // Directory order is not fixed; sorting makes the merged order, and the file complained of
  // first, the same each time.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string why;
    try {
      const auto bytes = readWholeFile(file, kManifestLimit, "manifest");
      // Read into a manifest of its own, because read() appends as it goes: a bad fifth line would
      // otherwise leave the entries before it in the result.
      GreetingsManifest one;
      one.read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      manifest.merge(one);
      continue;
    } catch (const FileError& e) {
      why = e.what();
    } catch (const ProgramExit& e) {
      why = file.string() + ": " + e.message;
    }
    if (!force)
      throw ProgramExit{kExitError, why +
                                        ": not a manifest this program wrote, so left as it "
                                        "is (--force makes its greetings again and replaces it)"};
    std::fprintf(stderr, "yulora greetings: %s; its greetings are made again\n", why.c_str());
  }
  return manifest;
}

}  // namespace yulora
