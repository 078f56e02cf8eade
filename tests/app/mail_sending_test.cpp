// `yulora send OUTDIR --smtp`: the prepared mails through a real mail server on loopback
// (aiosmtpd, started by each test, STARTTLS with a certificate the test makes, a login
// required), with the faults a real server makes: a busy answer, a refused recipient, no
// answer at all, a wrong password, and the sender killed midway. Every mail arrives once, or
// is reported as perhaps arrived.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/mail_reading.h"
#include "support/child_process.h"
#include "support/process_events.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

using testing::kBinary;
using testing::kProgramDisk;
using testing::kWebBuild;
// Run with python3 by MailServer, once for each server a test starts.
const fs::path kServer = fs::path(YULORA_SOURCE_DIR) / "tests/app/smtp_server.py";
// Fixture writes it to the password file that the server and the sender both read. The wrong
// password test looks for its first two words in what a run prints and writes, so a change here
// must be made there too.
const std::string kPassword = "correct horse 7";

// The order of the rows counts: anna, bo and cy are the first, second and third mail, which is
// what `--hang-at 2` and the reads of 1.eml and 2.eml rely on. With dee refused, a run that sends
// the whole list delivers three mails.
const std::string kList =
    "file,line1,line2,line3,email\r\n"
    "anna,MERRY,CHRISTMAS,ANNA,Anna <anna@example.org>\r\n"
    "bo,HAPPY,NEW YEAR,,bo@example.net\r\n"
    "cy,HO HO HO,,,cy@example.com\r\n"
    "dee,HI,,,\r\n";  // refused: no address

testing::RunOptions minutes(int n) {
  testing::RunOptions o;
  o.timeout = std::chrono::minutes(n);
  return o;
}

// Gives the sender its password by the environment, for a command line from which
// `--password-file` has been taken out.
testing::RunOptions withPassword() {
  testing::RunOptions o = minutes(1);
  o.environment = {"YULORA_SMTP_PASSWORD=" + kPassword};
  return o;
}

// Waits for a file a program writes, as long as the deadline allows.
bool appears(const fs::path& file, std::chrono::seconds deadline = std::chrono::seconds(30)) {
  // Running out of time gives false and fails nothing by itself, so the caller has to look at the
  // result. It asks only whether the file exists, not what it holds.
  return testing::eventually([&] { return fs::exists(file); }, deadline);
}

// Waits until a file a program adds to holds the text.
bool comesTo(const fs::path& file, const std::string& text) {
  // The file is read afresh at each try, since the sender goes on adding to it while the test
  // waits.
  return testing::eventually([&] { return slurp(file).find(text) != std::string::npos; },
                             std::chrono::seconds(30));
}

// The folder of greetings with their mails, a certificate for the server and the password.
struct Fixture {
  // Runs `greetings --mail` once, so that each test starts from a folder of prepared mails that
  // nobody has sent yet. ASSERT_ macros can't be used in a constructor: a failed step here is
  // noted as a failure and the test still goes on.
  explicit Fixture(bool link = true) {
    tmp.write("list.csv", kList);
    tmp.write("password", kPassword + "\n");
    // A self-signed certificate, so the one file serves both as the server's certificate and as
    // the sender's `--ca-file`. It names localhost because that is the host in the URLs the tests
    // connect to.
    const auto cert = testing::runToEnd(
        {"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
         (tmp / "key.pem").string(), "-out", (tmp / "cert.pem").string(), "-days", "1", "-subj",
         "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
        std::chrono::minutes(1));
    EXPECT_EQ(cert.exitCode, 0) << cert.output;
    std::vector<std::string> argv = {kBinary.string(),
                                     "greetings",
                                     (tmp / "list.csv").string(),
                                     out.string(),
                                     "--disk",
                                     kProgramDisk.string(),
                                     "--web-build",
                                     kWebBuild.string(),
                                     "--mail",
                                     "--from",
                                     "Santa <santa@example.org>"};
    // With a link the mail carries a button to the greeting; without one it carries the row's page
    // as an attachment. The numbers of the mail's parts shift with it: the preview is part 4 with
    // a link and part 5 without.
    if (link) argv.insert(argv.end(), {"--link", "https://cards.example.org/"});
    const auto made = testing::runToEnd(argv, std::chrono::minutes(2));
    EXPECT_EQ(made.exitCode, 4) << made.output;  // dee
  }
  // Must stay above `out`, whose initializer uses it: members are initialized in the order they
  // are declared.
  testing::TempDir tmp;
  fs::path out = tmp / "out";
};

// A mail server of the test's own, stopped at the end.
class MailServer {
 public:
  // Returns once the server has written its ready file, or after 30 seconds without one; then
  // port() stays 0, which is why the tests assert on it before they send. Two servers on one
  // Fixture need different names, or the second would find the ready file of the first and take
  // its port.
  MailServer(const Fixture& f, const std::string& name, std::vector<std::string> faults = {},
             bool tls = true)
      : dir_(f.tmp / name) {
    std::vector<std::string> argv = {"/usr/bin/python3",
                                     kServer.string(),
                                     dir_.string(),
                                     "--ready",
                                     (f.tmp / (name + ".ready")).string(),
                                     "--user",
                                     "santa",
                                     "--password-file",
                                     (f.tmp / "password").string()};
    // Without a certificate the server has no STARTTLS to offer, which is the case the relay test
    // needs.
    if (tls)
      argv.insert(argv.end(),
                  {"--cert", (f.tmp / "cert.pem").string(), "--key", (f.tmp / "key.pem").string()});
    argv.insert(argv.end(), faults.begin(), faults.end());
    server_ = std::make_unique<testing::ChildProcess>(argv, minutes(5));
    // The port follows the first six characters of the ready file.
    if (appears(f.tmp / (name + ".ready")))
      port_ = std::stoi(slurp(f.tmp / (name + ".ready")).substr(6));
  }
  // Waits for the process to be gone after the kill. The tests declare the server after the
  // Fixture, so it ends before the folder it writes to is given up.
  ~MailServer() {
    server_->signal(SIGKILL);
    server_->waitFor(std::chrono::seconds(20));
  }
  int port() const { return port_; }
  std::string url() const { return "smtp://localhost:" + std::to_string(port_); }
  const fs::path& dir() const { return dir_; }
  // The mails it took, by recipient, in order.
  std::vector<std::string> recipients() const {
    // Mails are numbered from 1 and the count stops at the first number without an .eml file. Each
    // entry is the .rcpt file as it stands, so expected values end in a newline.
    std::vector<std::string> r;
    for (int n = 1; fs::exists(dir_ / (std::to_string(n) + ".eml")); ++n)
      r.push_back(slurp(dir_ / (std::to_string(n) + ".rcpt")));
    return r;
  }

 private:
  fs::path dir_;
  // 0 means that the server never reported itself ready.
  int port_ = 0;
  std::unique_ptr<testing::ChildProcess> server_;
};

// Tests change this list by position, so a new argument in the middle breaks them: the URL is at
// 4, `--ca-file` and its path at 7 and 8, `--password-file` and its path at 9 and 10, and the
// value of `--per-minute` is last. Arguments in `more` come after these.
std::vector<std::string> sendArgs(const Fixture& f, const MailServer& s,
                                  std::vector<std::string> more = {}) {
  std::vector<std::string> argv = {kBinary.string(),
                                   "send",
                                   f.out.string(),
                                   "--smtp",
                                   s.url(),
                                   "--user",
                                   "santa",
                                   "--ca-file",
                                   (f.tmp / "cert.pem").string(),
                                   "--password-file",
                                   (f.tmp / "password").string(),
                                   "--per-minute",
                                   "0"};
  argv.insert(argv.end(), more.begin(), more.end());
  return argv;
}

// Blocks until the sender ends or two minutes have passed. The exit code is left to the caller, as
// several tests expect a failure.
testing::Finished send(const Fixture& f, const MailServer& s, std::vector<std::string> more = {}) {
  return testing::runToEnd(sendArgs(f, s, std::move(more)), std::chrono::minutes(2));
}

// Each row's state in sent.csv, as "file state" (no field of these rows holds a quote).
std::vector<std::string> states(const Fixture& f) {
  std::vector<std::string> out;
  std::istringstream csv(slurp(f.out / "sent.csv"));
  std::string line;
  std::getline(csv, line);
  while (std::getline(csv, line)) {
    std::vector<std::string> fields;
    // `at` stands just after a field's opening quote, and end + 3 steps over the closing quote,
    // the comma and the next opening quote. For a line that begins "anna"," the first field runs
    // from 1 to the quote at 5, and the next begins at 8.
    for (std::size_t at = 1; at < line.size();) {
      const std::size_t end = line.find('"', at);
      fields.push_back(line.substr(at, end - at));
      at = end + 3;
    }
    out.push_back(fields.at(0) + " " + fields.at(2));
  }
  return out;
}

TEST(MailSending, OverStartTlsWithALoginABusyServerIsTriedAgainAndARefusalFailsOneRow) {
  Fixture f;
  // One passing fault and one lasting one: the busy answer must be got over within the run, while
  // bo's refusal must not keep cy from being sent.
  MailServer server(f, "server", {"--tempfail", "1", "--reject", "bo@example.net"});
  ASSERT_GT(server.port(), 0);
  const auto r = send(f, server);
  // A failed row makes it 1 even though dee is refused as well; a run whose only trouble is dee
  // ends with 4.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.standardError.find("451 4.3.0 busy, try again later; trying again"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.standardOutput.find("bo (bo@example.net): failed: 550 5.1.1"), std::string::npos)
      << r.output;
  // anna is here once, though her mail had to be tried again.
  EXPECT_EQ(server.recipients(),
            (std::vector<std::string>{"anna@example.org\n", "cy@example.com\n"}));
  EXPECT_EQ(states(f),
            (std::vector<std::string>{"anna sent", "bo failed", "cy sent", "dee refused"}));
  EXPECT_NE(slurp(f.out / "sent.csv").find("250 2.0.0 OK queued as test-1"), std::string::npos);

  // What arrived is the row's mail, whole: its headers and the preview.
  const auto m = testing::readMail(server.dir() / "1.eml", f.tmp / "read");
  for (const char* h : {"To: Anna <anna@example.org>\n", "From: Santa <santa@example.org>\n",
                        "Subject: A holiday greeting for you\n", "defects: 0\n"})
    EXPECT_NE(m.summary.find(h), std::string::npos) << h << m.summary;
  // Compared inside EXPECT_TRUE so that a difference doesn't print two whole GIFs.
  EXPECT_TRUE(testing::partOf(m, 4) == slurp(f.out / "preview.gif"));
  EXPECT_NE(testing::partOf(m, 3).find(">Open your greeting</a>"), std::string::npos);

  // A run again sends only what is not sent: bo, refused again.
  const auto again = send(f, server);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.standardOutput.find("0 sent, 1 failed, 1 refused"), std::string::npos)
      << again.output;
  // Still two: neither anna nor cy got a second copy.
  EXPECT_EQ(server.recipients().size(), 2u);
}

TEST(MailSending, WithoutALinkTheMailThatArrivesCarriesTheRowsPage) {
  Fixture f(false);
  MailServer server(f, "server");
  ASSERT_GT(server.port(), 0);
  const auto r = send(f, server);
  // An ASSERT, because 2.eml is read next and is bo's only if the mails came in list order.
  ASSERT_EQ(server.recipients().size(), 3u) << r.output;
  const auto m = testing::readMail(server.dir() / "2.eml", f.tmp / "read");
  EXPECT_NE(m.summary.find("To: bo@example.net\n"), std::string::npos) << m.summary;
  EXPECT_NE(m.summary.find("6   text/html cte=base64 disposition=attachment file=bo.html"),
            std::string::npos)
      << m.summary;
  EXPECT_TRUE(testing::partOf(m, 6) == slurp(f.out / "bo.html")) << "not the row's page";
  EXPECT_TRUE(testing::partOf(m, 5) == slurp(f.out / "preview.gif"));
}

TEST(MailSending, AWrongPasswordIsAClearErrorWithNothingSentAndThePasswordNowhere) {
  Fixture f;
  MailServer server(f, "server");
  ASSERT_GT(server.port(), 0);
  f.tmp.write("wrong", "not it\n");
  std::vector<std::string> argv = sendArgs(f, server);
  // Third from the end is the path after `--password-file`; `--per-minute` and its value follow
  // it.
  argv[argv.size() - 3] = (f.tmp / "wrong").string();
  const auto r = testing::runToEnd(argv, std::chrono::minutes(1));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.standardError.find("the server refused the login of santa"), std::string::npos)
      << r.output;
  // One failure and not three: a refused login ends the run instead of being tried again for each
  // row.
  EXPECT_NE(r.standardOutput.find("0 sent, 1 failed"), std::string::npos) << r.output;
  EXPECT_TRUE(server.recipients().empty());
  for (const std::string& text :
       {r.output, slurp(f.out / "sent.csv"), slurp(f.out / "send-journal.csv")})
    for (const char* secret : {"not it", "correct horse"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  // The password from the environment instead.
  std::vector<std::string> env = sendArgs(f, server);
  // Takes out `--password-file` and its path, leaving `--per-minute` and its value at the end.
  env.erase(env.end() - 4, env.end() - 2);
  const auto ok = testing::runToEnd(env, withPassword());
  EXPECT_EQ(ok.exitCode, 4) << ok.output;  // dee
  // The row that failed at the login is sent now too, so the failure didn't use up its turn.
  EXPECT_EQ(server.recipients().size(), 3u) << ok.output;
  // The refused login's connection, then one for all three mails.
  EXPECT_EQ(slurp(server.dir() / "connections"), "2\n");
}

TEST(MailSending, OverTlsFromTheStartTheCertificateIsChecked) {
  Fixture f;
  MailServer server(f, "server", {"--implicit-tls"});
  ASSERT_GT(server.port(), 0);
  std::vector<std::string> argv = sendArgs(f, server);
  // The smtps scheme has TLS begin with the connection, to match `--implicit-tls` on the server.
  argv[4] = "smtps://localhost:" + std::to_string(server.port());
  // Without the authority that signed it, the server's certificate is no proof.
  std::vector<std::string> unchecked = argv;
  // Drops `--ca-file` and its path, at 7 and 8; the end of the range, 9, is not erased.
  unchecked.erase(unchecked.begin() + 7, unchecked.begin() + 9);
  const auto refused = testing::runToEnd(unchecked, std::chrono::minutes(1));
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.standardError.find("no safe connection to the server"), std::string::npos)
      << refused.output;
  EXPECT_TRUE(server.recipients().empty());
  const auto r = testing::runToEnd(argv, std::chrono::minutes(1));
  EXPECT_EQ(r.exitCode, 4) << r.output;  // dee
  EXPECT_EQ(server.recipients().size(), 3u) << r.output;
}

TEST(MailSending, NoTlsNoSendingUnlessToARelayOnThisComputer) {
  Fixture f;
  MailServer plain(f, "plain", {}, false);
  ASSERT_GT(plain.port(), 0);
  const auto refused = send(f, plain);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.standardError.find("offers no STARTTLS"), std::string::npos) << refused.output;
  EXPECT_TRUE(plain.recipients().empty());
  // The address is from a range reserved for documentation. Exit code 2 sets this refusal of the
  // options apart from the 1 of a run that met a server and gave up.
  const auto insecure = testing::runToEnd({kBinary.string(), "send", f.out.string(), "--smtp",
                                           "smtp://203.0.113.9:25", "--insecure-plain"},
                                          std::chrono::minutes(1));
  EXPECT_EQ(insecure.exitCode, 2);
  EXPECT_NE(insecure.standardError.find("a relay on this computer only"), std::string::npos);
  // The same server and option pass here because the URL names localhost.
  const auto local = send(f, plain, {"--insecure-plain"});
  EXPECT_EQ(plain.recipients().size(), 3u) << local.output;
}

TEST(MailSending, AServerThatNeverAnswersIsAnErrorWithinTheDeadlineAndTheMailUnconfirmed) {
  Fixture f;
  {
    // The second mail is bo's. After two seconds without an answer the sender can't tell whether
    // the server took it, so the row is unconfirmed and not failed, and the run goes on to cy.
    MailServer silent(f, "silent", {"--hang-at", "2"});
    ASSERT_GT(silent.port(), 0);
    const auto r = send(f, silent, {"--timeout", "2"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.standardOutput.find("bo (bo@example.net): unconfirmed"), std::string::npos)
        << r.output;
    EXPECT_EQ(states(f),
              (std::vector<std::string>{"anna sent", "bo unconfirmed", "cy sent", "dee refused"}));
  }
  // A new server has a folder of its own, so its recipients show just what the later runs sent.
  MailServer next(f, "next");
  ASSERT_GT(next.port(), 0);
  const auto rerun = send(f, next);
  EXPECT_NE(rerun.standardError.find("bo (bo@example.net): unconfirmed"), std::string::npos)
      << rerun.output;
  // An unconfirmed mail isn't sent again unasked, since it may have arrived and would then come
  // twice.
  EXPECT_TRUE(next.recipients().empty());
  // The option brings back bo alone; anna and cy are already noted as sent.
  const auto resent = send(f, next, {"--resend-unconfirmed"});
  EXPECT_EQ(next.recipients(), (std::vector<std::string>{"bo@example.net\n"})) << resent.output;
}

TEST(MailSending, KilledMidRunEachMailArrivesOnceOrIsReportedUnconfirmed) {
  Fixture f;
  std::vector<std::string> first;
  {
    MailServer server(f, "server", {"--hang-at", "2"});
    ASSERT_GT(server.port(), 0);
    testing::ChildProcess sender(sendArgs(f, server), minutes(2));
    // The server's sign that it holds the second mail unanswered. A kill before this point could
    // fall before bo's mail was under way, and the rerun would then rightly send it.
    ASSERT_TRUE(appears(server.dir() / "hanging-2"));
    sender.signal(SIGKILL);
    sender.waitFor();
    first = server.recipients();
  }
  EXPECT_EQ(first, (std::vector<std::string>{"anna@example.org\n"}));
  MailServer next(f, "next");
  ASSERT_GT(next.port(), 0);
  const auto rerun = send(f, next);
  EXPECT_EQ(rerun.exitCode, 1);
  EXPECT_NE(rerun.standardError.find("bo (bo@example.net): unconfirmed"), std::string::npos)
      << rerun.output;
  // The killed sender had no chance to tidy up, yet the rerun knows anna as sent and bo as in
  // doubt, and sends just cy.
  EXPECT_EQ(next.recipients(), (std::vector<std::string>{"cy@example.com\n"})) << rerun.output;
  EXPECT_EQ(states(f),
            (std::vector<std::string>{"anna sent", "bo unconfirmed", "cy sent", "dee refused"}));
}

TEST(MailSending, CtrlCStopsAfterTheMailInFlightAndNoSecondSenderRunsMeanwhile) {
  Fixture f;
  MailServer server(f, "server");
  ASSERT_GT(server.port(), 0);
  std::vector<std::string> argv = sendArgs(f, server);
  // Replaces the value of `--per-minute`, the last argument.
  argv.back() = "1";  // a mail a minute: the next waits long after the first
  testing::ChildProcess sender(argv, minutes(2));
  // The first mail's reply noted: the sender waits for the next one's turn.
  ASSERT_TRUE(comesTo(f.out / "send-journal.csv", "\"anna\",\"sent\""));
  // A second sender while it runs would send what it is sending.
  const auto second = send(f, server);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.standardError.find("another `yulora send` is sending"), std::string::npos)
      << second.output;
  sender.signal(SIGINT);
  ASSERT_TRUE(sender.waitFor(std::chrono::seconds(30)));
  // 130 is 128 plus 2, the number of SIGINT, as a shell reports a program ended by Ctrl-C.
  EXPECT_EQ(sender.exitCode(), 130) << sender.output();
  EXPECT_EQ(server.recipients().size(), 1u);
  // The 2 left are bo and cy, whose turns had not come; dee counts as refused and not as left.
  EXPECT_NE(sender.standardOutput().find("1 sent, 0 failed, 1 refused, 0 unconfirmed, 2 left"),
            std::string::npos)
      << sender.output();
}

}  // namespace
}  // namespace yulora
