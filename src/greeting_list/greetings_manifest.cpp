/*
 * Keeps the record of what each file in a greetings folder was made from, and reads and writes it
 * as CSV. readManifests parses each manifest it finds into an object of its own and merges them,
 * so one output may have several entries until note replaces them with one. contentHash and
 * stampOf supply the hash and the stamp by which an entry can be matched with a file.
 */
#include "greeting_list/greetings_manifest.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "greeting_list/csv_records.h"
#include "greeting_list/greetings_plan.h"
#include "greeting_list/list_errors.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOlderHeader = {"output", "message", "options", "hash"};
const std::vector<std::string> kHeader = {"output", "message", "options",
                                          "hash",   "size",    "written"};

// Gives 0 for empty text and for text with a non-digit. The guard stops before n * 10 + 9 could
// wrap, so the largest value read is 18446744073709551609; anything above it gives 0 too.
std::uint64_t number(const std::string& text) {
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n > (~std::uint64_t{0} - 9) / 10) return 0;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}
constexpr std::size_t kManifestLimit = 64u << 20;

}  // namespace

std::string contentHash(std::span<const std::uint8_t> bytes) {
  // FNV-1a, 64 bits.
  std::uint64_t h = 14695981039346656037ull;
  for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  // The length follows the 16 hex digits, so contents of different sizes never share a hash text;
  // no bytes at all give "cbf29ce484222325-0".
  return std::string(text) + "-" + std::to_string(bytes.size());
}

std::optional<FileStamp> stampOf(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Equality includes the stamp, so an entry from an older manifest, with zeros there, does not
// match the same output with a known size and time.
bool GreetingsManifest::holds(const ManifestEntry& e) const {
  const auto [from, to] = entries_.equal_range(e.output);
  return std::any_of(from, to, [&](const auto& at) { return at.second == e; });
}

std::vector<const ManifestEntry*> GreetingsManifest::entriesFor(const std::string& output,
                                                                const std::string& message,
                                                                const std::string& options) const {
  // The pointers lead into entries_ and hold only until note erases that output's entries.
  std::vector<const ManifestEntry*> found;
  const auto [from, to] = entries_.equal_range(output);
  for (auto at = from; at != to; ++at)
    if (at->second.message == message && at->second.options == options)
      found.push_back(&at->second);
  return found;
}

bool GreetingsManifest::owns(const std::string& output) const {
  return entries_.count(output) > 0;
}

void GreetingsManifest::note(const ManifestEntry& e) {
  // e must not refer to an entry held here: the erase would destroy it before emplace copies it.
  entries_.erase(e.output);
  entries_.emplace(e.output, e);
}

std::string GreetingsManifest::text() const {
  std::string out = csvLine(kHeader);
  for (const auto& [output, e] : entries_)
    out += csvLine({e.output, e.message, e.options, e.hash, std::to_string(e.stamp.size),
                    std::to_string(e.stamp.writtenNs)});
  return out;
}

void GreetingsManifest::read(std::string_view text) {
  const std::vector<CsvRecord> records = readCsvRecords(text);
  if (records.empty() ||
      (records.front().fields != kHeader && records.front().fields != kOlderHeader))
    throw ListError("not a manifest of greetings");
  const std::size_t columns = records.front().fields.size();
  for (std::size_t i = 1; i < records.size(); ++i) {
    const auto& f = records[i].fields;
    if (f.size() != columns)
      throw ListError("row " + std::to_string(records[i].row) + ": not an entry");
    ManifestEntry e{f[0], f[1], f[2], f[3], {}};
    // Clearing the top bit keeps the time from turning negative in the signed type. Rows of the
    // older kind keep a stamp of zeros.
    if (columns == kHeader.size())
      e.stamp = {number(f[4]), static_cast<std::int64_t>(number(f[5]) & ~(std::uint64_t{1} << 63))};
    entries_.emplace(e.output, std::move(e));
  }
}

void GreetingsManifest::merge(const GreetingsManifest& other) {
  entries_.insert(other.entries_.begin(), other.entries_.end());
}

fs::path manifestPath(const fs::path& dir, int shardIndex, int shardCount) {
  return runFilePath(dir, "manifest", ".csv", shardIndex, shardCount);
}

GreetingsManifest readManifests(const fs::path& dir, bool force) {
  GreetingsManifest manifest;
  std::error_code ec;
  std::vector<fs::path> files;
  // A folder that cannot be opened leaves the iterator at its end, so the result is an empty
  // manifest.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name == "manifest.csv" || (name.starts_with("manifest-") && name.ends_with(".csv")))
      files.push_back(it->path());
  }
  // Directory order is unspecified; sorting fixes the order of merging and which bad file is
  // reported first.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string why;
    try {
      const auto bytes = readWholeFile(file, kManifestLimit, "manifest");
      // Read into a separate object because read adds rows as it goes: a file that fails at row 5
      // would otherwise leave its earlier rows in the result.
      GreetingsManifest one;
      one.read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      manifest.merge(one);
      continue;
    } catch (const FileError& e) {
      why = e.what();
    } catch (const ListError& e) {
      why = file.string() + ": " + e.what();
    }
    if (!force)
      throw ListError(why +
                      ": not a manifest this program wrote, so left as it is (--force makes its "
                      "greetings again and replaces it)");
    std::fprintf(stderr, "yulora greetings: %s; its greetings are made again\n", why.c_str());
  }
  return manifest;
}

}  // namespace yulora
