#include <cstdio>
#include <exception>

#include "app/exit_codes.h"
#include "app/program.h"
#include "system/temporary_names.h"

int main(int argc, char** argv) {
  // Until a show takes these signals over, they end the program without leaving its
  // temporary files behind.
  yulora::removeTemporariesOnSignals();
  // Whatever escapes is reported as a failure, never left to abort the program.
  try {
    return yulora::runProgram(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yulora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "yulora: stopped by an unexpected error\n");
  }
  return yulora::kExitError;
}
