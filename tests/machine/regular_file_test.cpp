// A whole outside file read up to a limit: the limit bounds what is read, not what is set
// aside, so a generous limit costs nothing.
#include "system/regular_file.h"

#include <gtest/gtest.h>

#include <string>

#include "system/file_error.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

TEST(ReadWholeFile, ReadsUpToTheLimitAndRefusesMore) {
  testing::TempDir dir;
  const std::string bytes(3 << 20, 'x');
  dir.write("file", bytes);
  dir.write("empty", "");
  struct Case {
    const char* name;
    std::size_t limit;
    bool read;
  } cases[] = {
      {"file", bytes.size(), true},
      {"file", bytes.size() - 1, false},
      {"file", std::size_t{1} << 40, true},  // far more than the machine's memory
      {"empty", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
    if (c.read) {
      const auto got = readWholeFile(dir / c.name, c.limit, "test file");
      EXPECT_EQ(got.size(), std::string(c.name) == "file" ? bytes.size() : 0u);
    } else {
      EXPECT_THROW(readWholeFile(dir / c.name, c.limit, "test file"), FileError);
    }
  }
}

}  // namespace
}  // namespace yulora
