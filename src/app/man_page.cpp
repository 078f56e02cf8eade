#include "app/man_page.h"

#include <sstream>

namespace yulora {

namespace {

// Text as roff shows it: backslashes and hyphens kept, no line taken for a request.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// The option's names as typed, "-h, --help"; its value's kind after them.
std::string optionHeading(const CLI::Option& o) {
  std::string names;
  for (const std::string& s : o.get_snames()) names += (names.empty() ? "-" : ", -") + s;
  for (const std::string& l : o.get_lnames()) names += (names.empty() ? "--" : ", --") + l;
  std::string line = ".TP\n.B " + roff(names);
  const std::string type = o.get_type_name();
  if (o.get_type_size() != 0 && !type.empty())
    line = ".TP\n.BI \"" + roff(names) + " \" \"" + roff(type) + "\"";
  return line + "\n";
}

void options(std::ostream& out, const CLI::App& app) {
  for (const CLI::Option* o : app.get_options()) {
    if (!o->nonpositional()) continue;
    out << optionHeading(*o) << roff(o->get_description()) << "\n";
  }
}

std::string usage(const CLI::App& cmd) {
  std::string s = "yulora " + cmd.get_name();
  for (const CLI::Option* o : cmd.get_options())
    if (o->get_positional()) s += " " + o->get_name();
  return s;
}

void commands(std::ostream& out, const CLI::App& app) {
  for (const CLI::App* cmd : app.get_subcommands({})) {
    out << ".SS \"" << roff(usage(*cmd)) << "\"\n" << roff(cmd->get_description()) << "\n";
    for (const CLI::Option* o : cmd->get_options())
      if (o->get_positional())
        out << ".TP\n.I " << roff(o->get_name()) << "\n" << roff(o->get_description()) << "\n";
    options(out, *cmd);
  }
}

void replace(std::string& text, const std::string& mark, const std::string& with) {
  const auto at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), with);
}

}  // namespace

std::string manPage(const CLI::App& app, const std::string& page) {
  std::ostringstream opts, cmds;
  options(opts, app);
  commands(cmds, app);
  std::string text = page;
  replace(text, "[[OPTIONS]]\n", opts.str());
  replace(text, "[[COMMANDS]]\n", cmds.str());
  return text;
}

}  // namespace yulora
