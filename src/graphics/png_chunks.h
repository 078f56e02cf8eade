#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace yulora {

// Walks a PNG's chunks as they stand in memory and throws PictureError when one claims more
// bytes than follow it: the PNG library would set aside what the chunk claims (up to 2 GB)
// before finding the file ends.
void checkPngChunks(std::span<const std::uint8_t> png, const std::string& name);

}  // namespace yulora
