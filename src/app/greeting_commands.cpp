/*
 * Registers a subcommand that copies a program disk into a greeting disk folder. The parse
 * callback does no copying; it stores a closure in action, which picks the source disk, makes the
 * copy and turns a ProgramExit into a message on stderr and an exit code.
 */
#include <cstdio>
#include <memory>

#include "app/commands.h"
#include "app/options.h"
#include "greeting/greeting_disk.h"
#include "machine/program_exit.h"

namespace yulora {

namespace {

struct CreateDiskOptions {
  std::filesystem::path dir;
  std::filesystem::path disk;
  bool force = false;
};

// The program disk: this command's --disk, else the one given before the command, else the
// one beside the executable.
std::filesystem::path programDisk(const CLI::App& app, const CreateDiskOptions& o) {
  if (!o.disk.empty()) return o.disk;
  // The lookup gives null when the app has no such option, and a count of zero means it was not
  // given; both cases fall through to the default disk.
  const CLI::Option* shown = app.get_option_no_throw("--disk");
  if (shown && shown->count() > 0) return shown->as<std::string>();
  return defaultDisk();
}

}  // namespace

void addGreetingCommands(CLI::App& app, CommandAction& action) {
  // Held by shared_ptr because the parser's bindings and the stored action use it after this
  // function returns.
  auto o = std::make_shared<CreateDiskOptions>();
  CLI::App* cmd = app.add_subcommand(
      "create-disk",
      "make DIR a greeting disk: the show's picture files (without X10C.HSL, which marks the "
      "program disk) and the NAME.DAT saved on the program disk; started with --disk DIR the "
      "show then plays once with that message and ends");
  cmd->add_option("DIR", o->dir, "directory to make the greeting disk in (created if needed)")
      ->required();
  cmd->add_option("--disk", o->disk,
                  "the program disk to copy from (default: the program disk beside the "
                  "executable)");
  cmd->add_flag("--force", o->force, "replace files DIR already holds");
  cmd->callback([&app, &action, o] {
    // app is captured by reference and queried when the action runs, so it must still exist then.
    action = [&app, o] {
      const std::filesystem::path from = programDisk(app, *o);
      try {
        const auto names = MakeGreetingDisk(from, o->dir, o->force);
        std::printf("%s is a greeting disk: %zu files copied from %s\n", o->dir.c_str(),
                    names.size(), from.c_str());
        return 0;
      } catch (const ProgramExit& e) {
        std::fprintf(stderr, "yulora create-disk: %s\n", e.message.c_str());
        return e.code;
      }
    };
  });
}

}  // namespace yulora
