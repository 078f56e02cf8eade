#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "system/file_error.h"

namespace yulora {

// Reads the first bytes of a regular file into dest and returns how many were read. The open
// never waits (a FIFO without a writer, a device) and anything but a regular file is refused,
// so no read can hang or run without end. Throws FileError.
std::size_t readFilePrefix(const std::filesystem::path& path, std::span<std::uint8_t> dest);

// The whole of a regular file that is at most `limit` bytes long; a longer one is refused
// with a message that calls it a `kind` and states the limit. Throws FileError.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path, std::size_t limit,
                                        const std::string& kind);

}  // namespace yulora
