#pragma once

// Reading what the page driver leaves behind: its files, the marks it wrote as JSON, and the
// hash the page and the headless run both give a screen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace yulora::testing {

inline std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The strings of a JSON array of strings named key, as the page writes them.
inline std::vector<std::string> jsonStrings(const std::string& json, const std::string& key) {
  std::vector<std::string> out;
  std::size_t at = json.find("\"" + key + "\":[");
  if (at == std::string::npos) return out;
  at = json.find('[', at) + 1;
  while (at < json.size() && json[at] != ']') {
    const std::size_t open = json.find('"', at), close = json.find('"', open + 1);
    out.push_back(json.substr(open + 1, close - open - 1));
    at = close + 1;
    if (json[at] == ',') ++at;
  }
  return out;
}

inline std::string fnv(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// "label hash" of every screen the native headless run marks, the disk played with those
// options (as "--message \"A/B/C\"").
inline std::vector<std::string> headlessMarks(const std::filesystem::path& tmp,
                                              const std::filesystem::path& binary,
                                              const std::filesystem::path& disk,
                                              const std::string& options) {
  namespace fs = std::filesystem;
  const fs::path dumps = tmp / ("dumps-" + fnv(options));
  std::vector<std::string> marks;
  if (runShell(binary.string() + " --headless --disk " + disk.string() + " " + options +
               " --dump-screens " + dumps.string() + " >/dev/null 2>&1") != 0)
    return marks;
  std::vector<fs::path> bins;
  for (const auto& f : fs::directory_iterator(dumps))
    if (f.path().extension() == ".bin") bins.push_back(f.path());
  std::sort(bins.begin(), bins.end());
  for (const fs::path& b : bins) {
    const std::string stem = b.stem().string();
    marks.push_back(stem.substr(stem.find('-') + 1) + " " + fnv(slurp(b)));
  }
  return marks;
}

// A file's address for the browser.
inline std::string fileUrl(const std::filesystem::path& page) {
  std::string url = "file://";
  for (char c : page.string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
  return url;
}

}  // namespace yulora::testing
