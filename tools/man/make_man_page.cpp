// Writes the manual page yulora.1 from its text, the program's own command line and the
// README's exit codes, so that it lists every option, subcommand and exit code the program
// has.
//
//   yulora_man_page yulora.1.in README.md yulora.1

#include <fstream>
#include <iostream>
#include <iterator>
#include <utility>

#include "app/man_page.h"
#include "app/program.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: yulora_man_page PAGE.in README.md OUT\n";
    return 2;
  }
  std::string page, readme;
  for (auto [name, text] : {std::pair{argv[1], &page}, std::pair{argv[2], &readme}}) {
    std::ifstream in(name);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
      std::cerr << "yulora_man_page: cannot read " << name << "\n";
      return 1;
    }
  }
  const auto exitCodes = yulora::exitCodesOfReadme(readme);
  if (exitCodes.empty()) {
    std::cerr << "yulora_man_page: no table of exit codes in " << argv[2] << "\n";
    return 1;
  }
  CLI::App app{"", "yulora"};
  yulora::ShowOptions options;
  yulora::CommandAction action;
  yulora::defineCommandLine(app, options, action);
  std::ofstream out(argv[3]);
  out << yulora::manPage(app, page, exitCodes);
  if (!out.flush()) {
    std::cerr << "yulora_man_page: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
