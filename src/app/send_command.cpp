/*
 * Defines the `send` subcommand, which sends prepared mails or writes them as files. Parsing fills
 * a SendOptions, then the callback checks the combination and stores an action; the mails are
 * handled only when that action is run later. The options sit in a shared_ptr because the parser's
 * bindings and the stored action use them after addSendCommand has returned.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include "app/commands.h"
#include "greeting_list/eml_files.h"
#include "greeting_list/mail_sending.h"
#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace {

constexpr std::size_t kPasswordLimit = 4096;
constexpr const char* kPasswordVariable = "YULORA_SMTP_PASSWORD";

struct SendOptions {
  // An empty path or string means the option was not given; the callback and password() go by
  // that.
  std::filesystem::path outDir, eml, passwordFile, caFile;
  std::string smtp, user;
  bool insecurePlain = false, resendUnconfirmed = false;
  int perMinute = 30;
  int timeout = 60;
};

// The password from its file (its first line) or the environment; never from the command
// line, where every user of the computer sees it.
std::string password(const SendOptions& o) {
  // A password file wins over the environment, which is not looked at even if reading the file
  // fails.
  if (!o.passwordFile.empty()) {
    try {
      const auto bytes = readWholeFile(o.passwordFile, kPasswordLimit, "password file");
      std::string text(bytes.begin(), bytes.end());
      // Cuts at the first CR or LF, so "abc\r\nnote" gives "abc" with Windows line ends too.
      // Without a line end find_first_of returns npos and the whole text is taken.
      return text.substr(0, text.find_first_of("\r\n"));
    } catch (const FileError& e) {
      // Turned into a MailError so that callers see a password file that cannot be read as a
      // failure of the mail command.
      throw MailError(e.what());
    }
  }
  // A variable that is set but empty is returned as an empty password; only an unset one leads to
  // the UsageError.
  if (const char* p = std::getenv(kPasswordVariable)) return p;
  throw UsageError(
      std::string("--user needs its password: --password-file F or the environment's ") +
      kPasswordVariable);
}

}  // namespace

void addSendCommand(CLI::App& app, CommandAction& action) {
  auto o = std::make_shared<SendOptions>();
  CLI::App* cmd = app.add_subcommand(
      "send",
      "send the mails `yulora greetings LIST.csv OUTDIR --mail` prepared, through a mail "
      "server (--smtp), or write them as files (--eml DIR); OUTDIR/sent.csv tells each row's "
      "state, and a run again sends only what was not sent");
  cmd->add_option("OUTDIR", o->outDir, "the greetings folder")->required();
  CLI::Option* eml = cmd->add_option(
      "--eml", o->eml,
      "write each mail as DIR/FILE.eml instead of sending it (a mail program opens it): the "
      "dry run");
  CLI::Option* smtp = cmd->add_option(
      "--smtp", o->smtp,
      "the mail server: smtps://HOST[:465] (TLS) or smtp://HOST[:587] (STARTTLS, required)");
  // The parser refuses both together. The options below need --smtp, so they cannot be combined
  // with --eml either.
  eml->excludes(smtp);
  cmd->add_option("--user", o->user, "the login at the server")->needs(smtp);
  cmd->add_option("--password-file", o->passwordFile,
                  std::string("the file whose first line is the login's password (else the "
                              "environment's ") +
                      kPasswordVariable + ")")
      ->needs(smtp);
  cmd->add_option("--ca-file", o->caFile,
                  "the certificates of a private authority that signed the server's")
      ->needs(smtp);
  cmd->add_flag("--insecure-plain", o->insecurePlain,
                "smtp:// without TLS: for a relay on this computer only")
      ->needs(smtp);
  cmd->add_option("--per-minute", o->perMinute,
                  "mails a minute at most (default 30; 0: as fast as the server takes them)")
      ->check(CLI::Range(0, 100000))
      ->needs(smtp);
  cmd->add_option("--timeout", o->timeout, "seconds any wait on the server may take (default 60)")
      ->check(CLI::Range(1, 3600))
      ->needs(smtp);
  cmd->add_flag("--resend-unconfirmed", o->resendUnconfirmed,
                "send again the mails whose sending was cut off before the server's reply "
                "(they may have arrived)")
      ->needs(smtp);
  // Takes the action by reference, so the caller's variable has to live until parsing is over, but
  // shares ownership of the options.
  cmd->callback([&action, o] {
    if (o->eml.empty() && o->smtp.empty())
      throw CLI::ValidationError("send", "name --smtp URL or --eml DIR");
    if (!o->eml.empty()) {
      action = [o] {
        return runCommand("send", [&] { return exitCodeOf(writeEmlFiles(o->outDir, o->eml)); });
      };
      return;
    }
    SendRequest r;
    r.outDir = o->outDir;
    r.smtp.url = o->smtp;
    r.smtp.user = o->user;
    r.smtp.caFile = o->caFile.string();
    r.smtp.insecurePlain = o->insecurePlain;
    r.smtp.timeoutSeconds = o->timeout;
    r.perMinute = o->perMinute;
    r.resendUnconfirmed = o->resendUnconfirmed;
    // Checked while still parsing, so that bad settings are reported as an error of the command
    // line before any password is read.
    if (const std::string why = smtpSettingsProblem(r.smtp); !why.empty())
      throw CLI::ValidationError("--smtp", why);
    // Mutable because the password is written into the action's own copy of the request. It is
    // fetched only when the action runs, and only if a user was named.
    action = [o, r]() mutable {
      return runCommand("send", [&] {
        if (!r.smtp.user.empty()) r.smtp.password = password(*o);
        return exitCodeOf(sendMails(r));
      });
    };
  });
}

}  // namespace yulora
