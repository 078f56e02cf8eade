#include "app/program.h"

int main(int argc, char** argv) {
  return yulora::runProgram(argc, argv);
}
