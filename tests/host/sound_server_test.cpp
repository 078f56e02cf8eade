// The sound card's path on a real-time sound server: a PulseAudio null sink, recorded as it
// plays and compared with the same song made headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/child_process.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

// Each server as the script starts it: the computer's own real-time sound system, and a
// desktop's with its default settings (not ahead of the programs, shared memory, the sink's
// latency what the programs ask), which bursts and wakes late at first.
TEST(SoundServer, ASongPlaysWholeAndInStepWithTheMachineClock) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' own slowness is not the program's timing";
#endif
  if (testing::runShell(
          "command -v pulseaudio parec >/dev/null 2>&1 && /usr/bin/python3 -c 'import numpy'") != 0)
    GTEST_SKIP() << "pulseaudio, parec or NumPy is missing";
  const fs::path tool = fs::path(YULORA_SOURCE_DIR) / "tools/audio/measure_sync.sh";
  for (const char* server : {"", "--desktop"}) {
    SCOPED_TRACE(server);
    // Every note found where it is due to within 20 ms, no hard edge, nothing cut, and no
    // silence dropped from a rest by the sound card's clock.
    EXPECT_EQ(testing::runShell("YULORA=" + std::string(YULORA_BINARY) + " timeout 120 sh " +
                                tool.string() + " 0 " + server +
                                " --song town --check 20 >/dev/null 2>&1"),
              0);
  }
}

}  // namespace
}  // namespace yulora
