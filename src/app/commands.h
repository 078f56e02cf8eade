#pragma once

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/exit_codes.h"
#include "app/options.h"
#include "greeting/message.h"
#include "machine/keyboard.h"
#include "system/quoted_text.h"

namespace yulora {

// A subcommand sets the action the program then runs; it returns the exit code.
using CommandAction = std::function<int()>;

// The pace of the show, 1 being the reference machine.
inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000;

// Runs a subcommand's work, or the show's (command null): a stop it throws becomes
// "yulora COMMAND: why" ("yulora: why") on standard error and the exit code of its kind.
inline int runCommand(const char* command, const std::function<int()>& work) {
  try {
    return work();
  } catch (const ProgramStop& e) {
    if (*e.what() != '\0')
      std::fprintf(stderr, "yulora%s%s: %s\n", command ? " " : "", command ? command : "",
                   e.what());
    return exitCodeOf(e);
  }
}

// A number option's check that names the range (nan is outside it).
inline CLI::Validator numberBetween(double low, double high) {
  auto text = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  const std::string range = "between " + text(low) + " and " + text(high);
  return CLI::Validator(
      [=](std::string& value) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(value, v) || !(v >= low && v <= high))
          return "must be " + range;
        return {};
      },
      "NUMBER " + range);
}

// --message's check: three lines the message screen would take, or a bad command line.
inline CLI::Validator messageCheck() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        try {
          Message::parse(value);
        } catch (const MessageError& e) {
          return e.what();
        }
        return {};
      },
      "\"LINE 1/LINE 2/LINE 3\"");
}

// --keys' check: a key script the keyboard can type, or a bad command line. The letters it
// types as plain ones are told on standard error.
inline CLI::Validator keyScriptCheck() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        std::vector<std::string> folded;
        try {
          parseKeyScript(value, &folded);
        } catch (const std::invalid_argument& e) {
          return std::string(e.what()) + " in " + quotedInput(value);
        }
        for (const std::string& f : folded)
          std::fprintf(stderr, "yulora: the keys type %s: the PC's keyboard has no such letter\n",
                       f.c_str());
        return {};
      },
      "KEYS");
}

// Each subsystem adds its own subcommands to the program's command line.
void addPictureCommands(CLI::App& app, CommandAction& action);   // pack, unpack, info
void addSongCommands(CLI::App& app, CommandAction& action);      // play
// The commands that play or copy a disk take the --disk given before them from `program`:
// create-disk, web-program; record; greetings.
void addCreateDiskCommand(CLI::App& app, const ShowOptions& program, CommandAction& action);
void addWebProgramCommand(CLI::App& app, const ShowOptions& program, CommandAction& action);
void addPrintingCommands(CLI::App& app, CommandAction& action);  // render-print
void addRecordCommand(CLI::App& app, const ShowOptions& program, CommandAction& action);
void addGreetingsCommand(CLI::App& app, const ShowOptions& program, CommandAction& action);
void addSendCommand(CLI::App& app, CommandAction& action);  // send: the greetings' mails

}  // namespace yulora
