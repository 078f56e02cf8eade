/*
 * Splits the line at whitespace, so quotes do not group words, and calls runProgram() with a
 * null-terminated argv whose strings live through the call.
 */
#include "support/command_line.h"

#include <sstream>
#include <vector>

#include "app/program.h"

namespace yulora::testing {

int runCommandLine(const std::string& args) {
  std::vector<std::string> words{"yulora"};
  std::istringstream in(args);
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return runProgram(static_cast<int>(words.size()), argv.data());
}

}  // namespace yulora::testing
