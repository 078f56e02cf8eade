#pragma once

#include <cstdio>
#include <filesystem>

namespace yulora {

// Opens a printer device, a pipe or a file for appending, without waiting for a reader: a pipe
// that nothing reads from fails at once (ENXIO). Writes then wait as usual, but a signal ends
// the wait. Returns nullptr with errno set on failure.
std::FILE* openForAppending(const std::filesystem::path& path);

}  // namespace yulora
