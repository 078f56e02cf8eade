#pragma once

// Reading what the page driver leaves behind: its files, the marks it wrote as JSON, and the
// hash the page and the headless run both give a screen.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace yulora::testing
