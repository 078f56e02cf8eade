/*
 * Registers the subcommand that makes greetings for a whole list of recipients. Parsing fills a
 * shared options struct, and the callback turns the textual ones (shard, sender, link) into fields
 * of a request, reporting bad values as command-line errors. The request is then captured by the
 * stored action, which adds the remaining options, resolves the disk and the browser build, and
 * hands it to makeGreetings, whose result is the exit code.
 */
#include <memory>
#include <string>

#include "app/choice_option.h"
#include "app/commands.h"
#include "app/greetings_links.h"
#include "app/greetings_run.h"
#include "app/program_files.h"
#include "app/sound_options.h"
#include "app/page/web_page.h"
#include "greeting_list/greetings_mail.h"
#include "host/mail/web_address.h"
#include "host/voice/tone_synth.h"
#include "system/usable_cpus.h"

namespace yulora {

namespace {

namespace fs = std::filesystem;

// The values here are the defaults for options that are not given. A jobs value of 0 means not
// given, and an empty path or string means the same for the disk, browser build, shard, link and
// sender.
struct GreetingsOptions {
  fs::path list, outDir, disk, webBuild;
  bool video = false, web = false, verify = false, check = false, force = false;
  int jobs = 0;
  std::string shard;
  ColourSet palette = ColourSet::Normal;
  SpeakerKind speaker = SpeakerKind::Pc;
  double volume = kDefaultVolume;
  std::string link;
  bool mail = false;
  std::string from, subject = kDefaultSubject;
};

// A count or place in plain digits: no sign, no blanks.
bool parseDigits(std::string_view text, int& value) {
  // Nine digits at most keeps the value within int (999999999 is below 2147483647), and the digit
  // test leaves nothing for stoi to throw on.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::stoi(std::string(text));
  return true;
}

// "I/N": this run's share of the list.
bool parseShard(const std::string& text, int& index, int& count) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  if (!parseDigits(std::string_view(text).substr(0, slash), index) ||
      !parseDigits(std::string_view(text).substr(slash + 1), count))
    return false;
  // The place counts from zero, so "0/4" to "3/4" are accepted and "4/4" is not. "1/2/3" has
  // failed already, because "2/3" is not plain digits.
  return count >= 1 && index >= 0 && index < count;
}

fs::path thisProgram() {
  std::error_code ec;
  // The link names the running executable whatever the current directory or PATH. If it cannot be
  // read, the usual name in the executable's folder is used.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? executableDir() / "yulora" : self;
}

}  // namespace

void addGreetingsCommand(CLI::App& app, const ShowOptions& program, CommandAction& action) {
  auto o = std::make_shared<GreetingsOptions>();
  CLI::App* cmd = app.add_subcommand(
      "greetings",
      "make a greeting for each row of a list: LIST.csv has a header naming the columns file, "
      "line1, line2, line3 (and any of your own), then a row a recipient; OUTDIR gets FILE.html "
      "(and with --video FILE.mp4) for each, index.html listing them all and results.csv saying "
      "what became of each row. What OUTDIR already holds for a row is kept; a bad row is "
      "reported and the others still made. Exit code 0: every row made; 4: every row made "
      "but those refused for what the list says; 1: a row could not be made");
  cmd->add_option("LIST", o->list, "the list, CSV as spreadsheets write it")->required();
  cmd->add_option("OUTDIR", o->outDir, "the folder for the greetings (made if needed)")->required();
  cmd->add_flag("--video", o->video, "make a video of each greeting (FILE.mp4), not a page");
  cmd->add_flag("--web", o->web, "with --video: make the pages too");
  cmd->add_option("--link", o->link,
                  "URL: where greeting.html will be hosted (https:// or http://): instead of a "
                  "page a row, OUTDIR gets greeting.html once, without a message, its preview "
                  "picture greeting.png, and links.csv with a link a row, URL#..., that plays "
                  "that row's message");
  CLI::Option* mail = cmd->add_flag(
      "--mail", o->mail,
      "prepare a mail for each row, to its email column: a preview that plays in the mail "
      "(preview.gif) and the link (with --link) or the greeting attached; the mails go out "
      "with `yulora send OUTDIR`");
  cmd->add_option("--from", o->from, "with --mail: the sender, as \"NAME <ADDRESS>\"")->needs(mail);
  cmd->add_option(
         "--subject", o->subject,
         std::string("with --mail: the mails' subject (default \"") + kDefaultSubject + "\")")
      ->needs(mail);
  // Never more recorders than the processors this process may keep busy: a job runner's
  // allotment, not the machine's.
  const CpuAllowance cpus = usableCpus();
  // The range check rejects an explicit 0, which leaves 0 free to mark the option as absent.
  cmd->add_option("-j,--jobs", o->jobs,
                  "videos recorded at once (default: the processors this process may use, "
                  "here " +
                      std::to_string(cpus.count) + ", set by " + cpus.limitedBy + ")")
      ->check(CLI::Range(1, 256));
  cmd->add_option("--shard", o->shard,
                  "I/N: make only the rows whose place in the list (0, 1, 2, ...) is I modulo N, "
                  "so that N runs share a list");
  cmd->add_flag("--check", o->check,
                "read and check the whole list and say how many rows are in each state and "
                "why rows are refused; writes nothing");
  cmd->add_flag("--verify", o->verify,
                "read back every greeting the folder's manifests note and check its hash; "
                "without it a file with the noted size and time is taken as made");
  cmd->add_flag("--force", o->force,
                "replace files in OUTDIR under a greeting's name, an index, a results file or a "
                "manifest that this program did not make (without it they are kept and refused)");
  addChoiceOption(*cmd, "--palette", o->palette, kColourSetNames,
                  "the videos' colour set: normal or alternate");
  addSoundOptions(*cmd, o->volume, o->speaker);
  cmd->add_option("--disk", o->disk, "the program disk (default: the program's own)");
  cmd->add_option("--web-build", o->webBuild,
                  "the program built for the browser (default: web/ beside the executable)");
  // cpus is captured by value, so the default stated in the help text is the same number the run
  // uses.
  cmd->callback([&program, &action, o, cpus] {
    GreetingsRequest r;
    if (!o->shard.empty() && !parseShard(o->shard, r.shardIndex, r.shardCount))
      throw CLI::ValidationError("--shard", "must be I/N with 0 <= I < N, as 0/4");
    if (o->mail) {
      // The needs() rule on --from works in one direction: --from requires --mail. The reverse
      // requirement has to be checked here.
      if (o->from.empty()) throw CLI::ValidationError("--mail", "needs --from \"NAME <ADDRESS>\"");
      try {
        r.mail = true;
        r.mailSettings.from = parseMailAddress(o->from);
        r.mailSettings.subject = o->subject;
      } catch (const std::invalid_argument& e) {
        throw CLI::ValidationError("--from", e.what());
      }
      // A mail header ends at a line break, so a CR or LF in the subject could start another
      // header. The loop variable is unsigned because UTF-8 bytes from 0x80 up would be negative
      // in a signed char and be refused as below 0x20.
      for (unsigned char c : o->subject)
        if (c < 0x20 || c == 0x7F)
          throw CLI::ValidationError("--subject", "must be one line without control characters");
    }
    if (!o->link.empty()) {
      try {
        // One call checks the URL and yields both addresses. A filled pageUrl later also marks the
        // run as a linked one.
        const HostedPage hosted = hostedPage(o->link, kLinkedPage, kLinkedPreview);
        r.pageUrl = hosted.page;
        r.previewUrl = hosted.preview;
      } catch (const std::invalid_argument& e) {
        throw CLI::ValidationError("--link", e.what());
      }
    }
    // The lambda owns its copy of r, with the values parsed above, and is mutable because it fills
    // in the rest. program is held by reference and must live until the action runs.
    action = [&program, o, r, cpus]() mutable {
      return runCommand("greetings", [&] {
        r.list = o->list;
        r.outDir = o->outDir;
        r.videos = o->video;
        r.verify = o->verify;
        r.check = o->check;
        r.force = o->force;
        // With neither --video nor --link, pages are made; --video alone turns them off, and
        // --video --web makes both. With --link there is no page for each row in any combination,
        // since one hosted page serves them all.
        r.pages = (!o->video || o->web) && r.pageUrl.empty();
        r.jobs = o->jobs > 0 ? o->jobs : cpus.count;
        r.palette = o->palette;
        r.speaker = o->speaker;
        r.volume = o->volume;
        // The disk as the user named it is kept in the request beside the resolved drive. The
        // command's own --disk wins over the one given for the program.
        r.diskOption = o->disk.empty() ? program.disk : o->disk;
        r.programDisk = programDrive(r.diskOption);
        r.webBuild = o->webBuild.empty() ? defaultWebBuild() : o->webBuild;
        r.program = thisProgram();
        return makeGreetings(r);
      });
    };
  });
}

}  // namespace yulora
