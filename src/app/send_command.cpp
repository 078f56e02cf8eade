#include <memory>
#include <string>

#include "app/commands.h"
#include "app/eml_files.h"

namespace yulora {

namespace {

struct SendOptions {
  std::filesystem::path outDir, eml;
};

}  // namespace

void addSendCommand(CLI::App& app, CommandAction& action) {
  auto o = std::make_shared<SendOptions>();
  CLI::App* cmd = app.add_subcommand(
      "send",
      "send the mails `yulora greetings LIST.csv OUTDIR --mail` prepared, or write them as "
      "files with --eml DIR");
  cmd->add_option("OUTDIR", o->outDir, "the greetings folder")->required();
  cmd->add_option("--eml", o->eml,
                  "write each mail as DIR/FILE.eml instead of sending it (a mail program opens "
                  "it): the dry run");
  cmd->callback([&action, o] {
    if (o->eml.empty()) throw CLI::ValidationError("send", "name --eml DIR or --smtp URL");
    action = [o] { return runCommand("send", [&] { return writeEmlFiles(o->outDir, o->eml); }); };
  });
}

}  // namespace yulora
