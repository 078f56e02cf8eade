#pragma once

// A mail read back with Python's email package, as a mail program reads it
// (tests/app/mail_summary.py): its headers and parts in summary.txt, each part's content.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "web/page_results.h"

namespace yulora::testing {

struct ReadMail {
  std::string summary, lines;
  std::filesystem::path parts;
};

inline ReadMail readMail(const std::filesystem::path& eml, const std::filesystem::path& dir) {
  const std::filesystem::path script =
      std::filesystem::path(YULORA_SOURCE_DIR) / "tests/app/mail_summary.py";
  const auto r = runToEnd({"/usr/bin/python3", script.string(), eml.string(), dir.string()},
                          std::chrono::minutes(1));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return {slurp(dir / "summary.txt"), slurp(dir / "lines.txt"), dir};
}

// The decoded content of part n, as the summary numbers them.
inline std::string partOf(const ReadMail& m, int n) {
  return slurp(m.parts / (std::to_string(n) + ".bin"));
}

}  // namespace yulora::testing
