/*
 * Runs the three benchmarks in turn, starting with the minute-long window show.
 */
#include "benches.h"

int main() {
  benchWindowShow();
  benchPacing();
  benchRecording();
  return 0;
}
