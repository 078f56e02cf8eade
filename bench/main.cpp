#include "benches.h"

int main() {
  benchPacing();
  benchRecording();
  return 0;
}
