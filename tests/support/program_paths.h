#pragma once

#include <filesystem>

namespace yulora::testing {

// The program under test, its disk, the program built for the browser and the browser driver
// the page tests run it in.
inline const std::filesystem::path kBinary = YULORA_BINARY;
inline const std::filesystem::path kProgramDisk = kBinary.parent_path() / "disk";
inline const std::filesystem::path kWebBuild = YULORA_WEB_BUILD;
inline const std::filesystem::path kDriver =
    std::filesystem::path(YULORA_SOURCE_DIR) / "tests/web/page_driver.py";

}  // namespace yulora::testing
