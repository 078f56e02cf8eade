#pragma once

#include <filesystem>
#include <string_view>

namespace yulora {

// Writes the file whole under a temporary name beside it, then renames it into place, so the
// file is either what it was or all of the new bytes. Throws std::runtime_error on failure,
// leaving the file as it was.
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace yulora
