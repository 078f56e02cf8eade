// The build's check that no source names an include by a path that goes round its layer's view.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

const std::string kCheck = std::string(YULORA_SOURCE_DIR) + "/cmake/check_includes.cmake";

TEST(CheckIncludes, ARelativeStepFailsTheLayerAndAnythingElsePasses) {
  struct Case {
    const char* file;
    const char* line;
    bool passes;
  } cases[] = {
      {"a.cpp", "#include \"machine/machine.h\"", true},
      {"a.cpp", "#include <vector>", true},
      {"a.h", "// #include \"../host/backend.h\" in a comment", true},
      {"a.cpp", "#include \"../host/backend.h\"", false},
      {"a.h", "  #  include \"./own.h\"", false},
      {"a.cpp", "#include \"machine/../host/backend.h\"", false},
      {"a.cpp", "#include <../host/backend.h>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing::TempDir dir;
    dir.write("fine.cpp", "#include \"machine/machine.h\"\n");
    dir.write(c.file, std::string("#pragma once\n") + c.line + "\n");
    const std::filesystem::path stamp = dir / "stamp";
    const testing::Finished f = testing::runToEnd(
        {"cmake", "-DFOLDER=" + dir.path().string(), "-DSTAMP=" + stamp.string(), "-P", kCheck});
    ASSERT_TRUE(f.inTime);
    EXPECT_EQ(f.exitCode == 0, c.passes) << f.output;
    EXPECT_EQ(std::filesystem::exists(stamp), c.passes);
    if (!c.passes) EXPECT_NE(f.output.find(c.file), std::string::npos) << f.output;
  }
}

}  // namespace
}  // namespace yulora
