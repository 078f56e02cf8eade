/*
 * Adds the web-program subcommand to the command line. Parsing fills the options and the callback
 * only stores an action; the page is made when the caller runs that action, which builds a
 * WebPageRequest and hands it to writeWebPage inside runCommand.
 */
#include <filesystem>
#include <memory>

#include "app/commands.h"
#include "app/options.h"
#include "app/page/web_page.h"
#include "app/show_disk.h"
#include "app/web_page_writing.h"

namespace yulora {

namespace {

// An empty disk or webBuild means that the option was not given.
struct WebProgramOptions {
  std::filesystem::path web;
  std::filesystem::path disk;
  std::filesystem::path webBuild;
};

}  // namespace

void addWebProgramCommand(CLI::App& app, const ShowOptions& program, CommandAction& action) {
  // Shared, because the parser writes into it after this function has returned; the callback and
  // the action each keep it alive.
  auto page = std::make_shared<WebProgramOptions>();
  CLI::App* webProgram = app.add_subcommand(
      "web-program",
      "write the whole program as one web page: the title menu, typing a message (kept in the "
      "browser), greeting cards printed to downloads");
  webProgram->add_option("OUT", page->web, "the page to write (.html)")->required();
  webProgram->add_option("--disk", page->disk,
                         "the program disk (default: the one beside the executable)");
  webProgram->add_option("--web-build", page->webBuild,
                         "the program built for the browser (default: web/ beside the "
                         "executable)");
  // program and action are held by reference, so the caller must keep both alive until the action
  // has run.
  webProgram->callback([&program, &action, page] {
    action = [&program, page] {
      WebPageRequest request;
      request.kind = WebPageKind::Program;
      request.out = page->web;
      // Read when the action runs, so program.disk has its parsed value by then.
      request.programDisk = programDrive(page->disk, program.disk);
      request.webBuild = page->webBuild.empty() ? defaultWebBuild() : page->webBuild;
      return runCommand("web-program", [&] {
        checkShowDisk(request.programDisk.disk);
        return writeWebPage(request);
      });
    };
  });
}

}  // namespace yulora
