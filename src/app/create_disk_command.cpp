/*
 * Registers a subcommand that either copies the program disk into a greeting disk folder or writes
 * the greeting as a single web page. Parsing fills a shared options struct; the callback then
 * checks what the command line alone can show and stores the real work in action. The disk is
 * looked up and checked when action is run, ahead of both branches, and runCommand wraps that work
 * and supplies the exit code.
 */
#include <cstdio>
#include <memory>

#include "app/message_argument.h"
#include "app/commands.h"
#include "app/options.h"
#include "app/show_disk.h"
#include "app/page/web_page.h"
#include "app/web_page_writing.h"
#include "greeting/greeting_disk.h"
#include "greeting/message.h"
#include "host/mail/web_address.h"

namespace yulora {

namespace {

struct CreateDiskOptions {
  std::filesystem::path dir;
  std::filesystem::path disk;
  std::filesystem::path web;
  std::filesystem::path webBuild;
  std::string message;
  std::string link;
  bool force = false;
};

}  // namespace

void addCreateDiskCommand(CLI::App& app, const ShowOptions& program, CommandAction& action) {
  // Shared ownership: the parser writes into these fields and the stored action reads them after
  // this function has returned, so a local struct would dangle.
  auto o = std::make_shared<CreateDiskOptions>();
  CLI::App* cmd = app.add_subcommand(
      "create-disk",
      "make DIR a greeting disk: the show's picture files (without X10C.HSL, which marks the "
      "program disk) and the NAME.DAT saved on the program disk; started with --disk DIR the "
      "show then plays once with that message and ends");
  CLI::Option* dir =
      cmd->add_option("DIR", o->dir, "directory to make the greeting disk in (created if needed)");
  CLI::Option* web = cmd->add_option(
      "--web", o->web,
      "write the greeting as one web page instead: OUT.html plays the show with the message "
      "in any browser, from a file or a web host, without a network");
  // The two kinds of output cannot be combined. Giving neither passes this rule, so the callback
  // tests for that case.
  dir->excludes(web);
  cmd->add_option("--message", o->message,
                  "with --web: the message, \"LINE 1/LINE 2/LINE 3\" (default: the NAME.DAT "
                  "saved on the program disk)")
      ->needs(web)
      ->check(messageCheck());
  cmd->add_option("--web-build", o->webBuild,
                  "with --web: the program built for the browser (default: web/ beside the "
                  "executable)")
      ->needs(web);
  cmd->add_option("--link", o->link,
                  "with --web: URL, where OUT.html will be hosted (https:// or http://); OUT.png "
                  "is written beside it, the picture a link to the page shows in a chat or a "
                  "mail")
      ->needs(web);
  cmd->add_option("--disk", o->disk,
                  "the program disk to copy from (default: the program's own disk, with the "
                  "message saved in $XDG_DATA_HOME/yulora when it is installed)");
  cmd->add_flag("--force", o->force, "replace files DIR already holds");
  cmd->callback([&program, &action, o] {
    if (o->dir.empty() && o->web.empty())
      throw CLI::ValidationError("create-disk", "name DIR or --web OUT.html");
    if (!o->link.empty()) {
      try {
        // Called for its exception alone: a bad URL becomes a usage error at parse time. The
        // result is dropped, and the real preview name is passed when the action runs.
        hostedPage(o->link, o->web.filename().string(), "");
      } catch (const std::invalid_argument& e) {
        throw CLI::ValidationError("--link", e.what());
      }
    }
    // program is held by reference and read when the action runs, so it must outlive the action; o
    // is copied, which keeps the options alive.
    action = [&program, o] {
      return runCommand("create-disk", [&] {
        const DriveDirs from = programDrive(o->disk, program.disk);
        checkShowDisk(from.disk);
        if (!o->web.empty()) {
          WebPageRequest request;
          request.out = o->web;
          request.programDisk = from;
          request.webBuild = o->webBuild.empty() ? defaultWebBuild() : o->webBuild;
          if (!o->message.empty()) request.message = messageArgument(o->message);
          if (!o->link.empty()) {
            std::filesystem::path preview = o->web;
            // The preview sits beside the page under the same stem: out/card.html gives
            // out/card.png. The URL is built from that file name too, so the hosted name and the
            // written file agree.
            preview.replace_extension(".png");
            request.previewUrl =
                hostedPage(o->link, o->web.filename().string(), preview.filename().string())
                    .preview;
            request.previewFile = preview;
          }
          return writeWebPage(request);
        }
        const auto names = MakeGreetingDisk(from, o->dir, o->force);
        std::printf("%s is a greeting disk: %zu files copied from %s\n", o->dir.c_str(),
                    names.size(), from.disk.c_str());
        return kExitDone;
      });
    };
  });
}

}  // namespace yulora
