#pragma once

extern "C" {
#include <libavformat/avio.h>
}

#include <cstdint>

namespace yulora {

// A muxer writes (and, to move an index to the front, reads back) its file through these, on
// the descriptor of the file made beside the target, never by a name: each reader or writer
// keeps its own position.
struct FdStream {
  int fd;
  std::int64_t pos = 0;
};

// A reading or writing context on the stream; null when out of memory.
AVIOContext* fdContext(FdStream* stream, bool write);
void freeFdContext(AVIOContext*& io);

}  // namespace yulora
