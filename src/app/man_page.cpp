/*
 * Fills the marks in a manual page's text from the program's CLI11 definitions and a list of exit
 * codes. Options, subcommands and exit codes are each rendered to a string, with names and
 * descriptions escaped by roff(), and then put in place of their marks. The page's own text is
 * taken as roff already and is not escaped. The exit codes are parsed separately out of the
 * README's table, and the caller passes them in.
 */
#include "app/man_page.h"

#include <sstream>

namespace yulora {

namespace {

// Text as roff shows it: backslashes and hyphens kept, no line taken for a request.
std::string roff(const std::string& text) {
  std::string out;
  // One pass over the characters, so the backslashes added here are not escaped again.
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  // The prefix prints nothing but moves the dot or quote off the start of the line, where roff
  // would read a request.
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
  // .BI sets its arguments in bold and italic by turns: names bold, type italic. The quotes hold
  // each together as one argument. A flag takes no value and keeps the plain .B line.
  if (o.get_type_size() != 0 && !type.empty())
    line = ".TP\n.BI \"" + roff(names) + " \" \"" + roff(type) + "\"";
  return line + "\n";
}

// The subcommands' own help flags are left out: the page names -h, --help once, for all.
void options(std::ostream& out, const CLI::App& app, bool withHelp) {
  for (const CLI::Option* o : app.get_options()) {
    // Positional arguments are listed by commands() instead, under their subcommand.
    if (!o->nonpositional()) continue;
    if (!withHelp && o == app.get_help_ptr()) continue;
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
  // The empty filter asks CLI11 for all defined subcommands; the call without an argument gives
  // the parsed ones.
  for (const CLI::App* cmd : app.get_subcommands({})) {
    out << ".SS \"" << roff(usage(*cmd)) << "\"\n" << roff(cmd->get_description()) << "\n";
    for (const CLI::Option* o : cmd->get_options())
      if (o->get_positional())
        out << ".TP\n.I " << roff(o->get_name()) << "\n" << roff(o->get_description()) << "\n";
    options(out, *cmd, false);
    if (!cmd->get_footer().empty()) out << ".PP\n" << roff(cmd->get_footer()) << "\n";
  }
}

void replace(std::string& text, const std::string& mark, const std::string& with) {
  const auto at = text.find(mark);
  // Replaces the first occurrence; a page without the mark stays as it is.
  if (at != std::string::npos) text.replace(at, mark.size(), with);
}

}  // namespace

std::vector<ExitCode> exitCodesOfReadme(const std::string& readme) {
  std::vector<ExitCode> codes;
  const auto table = readme.find("### Exit codes");
  if (table == std::string::npos) return codes;
  std::istringstream lines(readme.substr(table));
  std::string line;
  // Drops the heading itself, whose # would end the loop below at once.
  std::getline(lines, line);
  bool inTable = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("#")) break;
    if (!line.starts_with("|")) {
      // Prose between the heading and the table is skipped; the first line after the table ends
      // it.
      if (inTable) break;
      continue;
    }
    inTable = true;
    // In "| 2 | `x` failed |" the second bar is at 4, so the code is " 2 ", trimmed to "2", and
    // the meaning becomes "x failed".
    const auto second = line.find('|', 1);
    if (second == std::string::npos) continue;
    std::string code = line.substr(1, second - 1);
    code.erase(0, code.find_first_not_of(' '));
    code.erase(code.find_last_not_of(' ') + 1);
    // The table's title row and its row of dashes are dropped here, as their first cells are not
    // all digits.
    if (code.empty() || code.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string meaning = line.substr(second + 1);
    meaning.erase(meaning.find_last_not_of(" |") + 1);
    meaning.erase(0, meaning.find_first_not_of(' '));
    std::erase(meaning, '`');
    codes.push_back({std::stoi(code), meaning});
  }
  return codes;
}

std::string manPage(const CLI::App& app, const std::string& page,
                    const std::vector<ExitCode>& exitCodes) {
  std::ostringstream opts, cmds, exits;
  options(opts, app, true);
  commands(cmds, app);
  for (const ExitCode& e : exitCodes)
    exits << ".TP\n.B " << e.code << "\n" << roff(e.meaning) << "\n";
  std::string text = page;
  // The mark includes its line end, since the inserted text ends its own lines; an empty list
  // leaves no blank line.
  replace(text, "[[OPTIONS]]\n", opts.str());
  replace(text, "[[COMMANDS]]\n", cmds.str());
  replace(text, "[[EXIT STATUS]]\n", exits.str());
  return text;
}

}  // namespace yulora
