#pragma once

#include <filesystem>

namespace yulora {

// Opens a printer device, a pipe or a file for appending, without waiting for a reader: a pipe
// that nothing reads from fails at once (ENXIO). The descriptor stays non-blocking, so a
// device that stops taking bytes never holds a write: the writer waits for room itself, as
// long as it allows. Returns -1 with errno set on failure.
int openForAppending(const std::filesystem::path& path);

}  // namespace yulora
