#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "graphics/picture_state.h"
#include "machine/dos_files.h"

namespace yulora {

// Results of HSLOAD besides the file system's own error codes.
inline constexpr int kLoadShort = 0;  // the whole file was read
inline constexpr int kLoadFull = 8;   // the file filled the byte limit (it may be longer)

// Reads the named file into dest, at most limit bytes (0 stands for 65520, and never more
// than dest holds). Returns 0, 8, or the error code of a failed open (dest untouched).
// bytesRead, when given, receives the number of bytes read.
int HSLOAD(const DosFiles& files, const std::string& name, int limit, std::span<std::uint8_t> dest,
           std::size_t* bytesRead = nullptr);

// Expands a run-length stream (two length bytes, high first, then the runs) of which `have`
// bytes are real into out. Stops at the stream's length, at the bytes there are and at the
// end of out, whichever comes first; a run cut by a bound is copied as far as it goes.
// Returns the number of bytes written; out keeps its contents beyond them.
std::size_t expandRunLength(std::span<const std::uint8_t> packed, std::size_t have,
                            std::span<std::uint8_t> out);

// Expands PackedBuffer into SpriteBuffer.
void ExpandPicture(PictureState& p);

// Loads the named picture file into SpriteBuffer, through PackedBuffer when it is
// compressed. Failures are not reported: the buffers keep what they held, and a compressed
// load that cannot open its file expands the previous one again.
void LoadPicture(const DosFiles& files, PictureState& picture, const std::string& name,
                 bool compressed);

}  // namespace yulora
