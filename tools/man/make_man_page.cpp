// Writes the manual page yulora.1 from its text and the program's own command line, so that
// it lists every option and subcommand the program takes.
//
//   yulora_man_page yulora.1.in yulora.1

#include <fstream>
#include <iostream>
#include <iterator>

#include "app/man_page.h"
#include "app/program.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: yulora_man_page PAGE.in OUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    std::cerr << "yulora_man_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  CLI::App app{"", "yulora"};
  yulora::ShowOptions options;
  yulora::CommandAction action;
  yulora::defineCommandLine(app, options, action);
  std::ofstream out(argv[2]);
  out << yulora::manPage(app, page);
  if (!out.flush()) {
    std::cerr << "yulora_man_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
