// Music strings: read, and played on a headless machine in both music modes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_machine.h"
#include "show/music_player.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view music(reinterpret_cast<const char*>(data), size);
  try {
    parseMusic(music);
  } catch (const MusicError&) {
  }
  fuzz::FuzzMachine f;
  try {
    PlayMusic(*f.state, music);
    PlayMusic(*f.state, music);
  } catch (const MusicError&) {
  }
  return 0;
}
