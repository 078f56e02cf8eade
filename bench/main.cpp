#include <cstdio>

#include "benches.h"

int main() {
  // Every benchmark runs, whatever the one before it gave.
  const bool window = benchWindowShow();
  const bool pacing = benchPacing();
  const bool recording = benchRecording();
  if (window && pacing && recording) return 0;
  std::printf("benchmarks that missed a target:%s%s%s\n", window ? "" : " window",
              pacing ? "" : " pacing", recording ? "" : " record");
  return 1;
}
