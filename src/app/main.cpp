#include <cstdio>
#include <exception>

#include "app/program.h"

int main(int argc, char** argv) {
  // Whatever escapes is reported as a failure, never left to abort the program.
  try {
    return yulora::runProgram(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yulora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "yulora: stopped by an unexpected error\n");
  }
  return 1;
}
