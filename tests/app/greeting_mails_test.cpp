// `yulora greetings --mail` and `yulora send --eml`: a mail for each row, read back with
// Python's email package as a mail program reads it: every header, every part, the preview
// that plays in the mail, the link or the attached page byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mail_reading.h"
#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

using testing::kBinary;
using testing::kProgramDisk;
using testing::kWebBuild;

// Names and a subject beyond ASCII, an address that is none and a row without one.
const std::string kList =
    "file,line1,line2,line3,Email\r\n"
    "anna,MERRY,CHRISTMAS,ANNA,\"Anna Müller <anna@example.org>\"\r\n"  // row 2
    "bo,HAPPY,NEW YEAR,,bo@example.net\r\n"                             // row 3
    "cy,HO HO,,,cy at example.org\r\n"                                  // row 4
    "dee,HI,,,\r\n";                                                    // row 5

// Puts the binary's path in front of the given arguments and waits at most two minutes. The list
// is taken by value, so inserting into it leaves the caller's own list alone.
testing::Finished yulora(std::vector<std::string> args) {
  args.insert(args.begin(), kBinary.string());
  return testing::runToEnd(args, std::chrono::minutes(2));
}

// Expects list.csv to be in tmp already and does not judge the run: the exit code and output go
// back to the caller.
testing::Finished prepare(const testing::TempDir& tmp, const fs::path& out,
                          std::vector<std::string> more) {
  std::vector<std::string> args = {"greetings",
                                   (tmp / "list.csv").string(),
                                   out.string(),
                                   "--disk",
                                   kProgramDisk.string(),
                                   "--web-build",
                                   kWebBuild.string(),
                                   "--mail",
                                   "--from",
                                   "Nöel Sender <noel@example.com>"};
  args.insert(args.end(), more.begin(), more.end());
  return yulora(args);
}

using testing::partOf;
using testing::ReadMail;

// The scratch path carries the mail's stem, read-anna or read-bo, so two mails read in one test do
// not share it.
ReadMail readMail(const testing::TempDir& tmp, const fs::path& eml) {
  return testing::readMail(eml, tmp / ("read-" + eml.stem().string()));
}

// Each header is matched up to its line break, so a value with anything after it fails. The names
// are compared in plain UTF-8, as the reader shows them.
void expectHeaders(const ReadMail& m, const std::string& to) {
  for (const std::string& h :
       {std::string("From: Nöel Sender <noel@example.com>\n"), "To: " + to + "\n",
        std::string("Subject: Frohe Weihnachten, dear friend\n"),
        std::string("MIME-Version: 1.0\n"), std::string("defects: 0\n")})
    EXPECT_NE(m.summary.find(h), std::string::npos) << h << m.summary;
  EXPECT_NE(m.summary.find("\nDate: "), std::string::npos);
  // A date shown as "(none)" would pass the check above, so it is ruled out here.
  EXPECT_EQ(m.summary.find("Date: (none)"), std::string::npos);
  EXPECT_NE(m.summary.find("\nMessage-ID: <"), std::string::npos);
  EXPECT_EQ(m.summary.find("cte=(none)"), std::string::npos) << m.summary;
  // Every line a server takes (at most 998 bytes), ended as SMTP ends them.
  EXPECT_LE(std::stoi(m.lines), 998);
  // The same string starts with a number, where stoi stops at the first character that is no
  // digit, and names the line ending after it.
  EXPECT_NE(m.lines.find("crlf"), std::string::npos);
}

// Two runs in order: the first fills the out folder from the list, the second turns that folder
// into .eml files. Rows 2 and 3 become mails; rows 4 and 5 must be reported and leave no file.
TEST(GreetingMails, WithALinkEachMailShowsThePreviewAndTheButton) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out", eml = tmp / "eml";
  const auto made = prepare(
      tmp, out,
      {"--link", "https://cards.example.org/", "--subject", "Frohe Weihnachten, dear friend"});
  // Code 4, not 0: two of the four rows are refused while the other two are still made.
  EXPECT_EQ(made.exitCode, 4) << made.output;
  EXPECT_NE(made.standardError.find("row 4: the email \"cy at example.org\""), std::string::npos)
      << made.standardError;
  EXPECT_NE(made.standardError.find("row 5: no mail address"), std::string::npos);

  const auto sent = yulora({"send", out.string(), "--eml", eml.string()});
  EXPECT_EQ(sent.exitCode, 4) << sent.output;
  EXPECT_NE(sent.standardOutput.find("2 mails written"), std::string::npos) << sent.output;
  EXPECT_NE(sent.standardError.find("cy: refused"), std::string::npos);
  EXPECT_FALSE(fs::exists(eml / "cy.eml"));
  EXPECT_FALSE(fs::exists(eml / "dee.eml"));

  const std::string preview = testing::slurp(out / "preview.gif");
  // Stops here if the preview is no GIF; an empty one could otherwise equal an empty part further
  // down.
  ASSERT_EQ(preview.substr(0, 6), "GIF89a");
  const std::string links = testing::slurp(out / "links.csv");
  for (const auto& [file, to] :
       {std::pair{"anna", "Anna Müller <anna@example.org>"}, std::pair{"bo", "bo@example.net"}}) {
    SCOPED_TRACE(file);
    const ReadMail m = readMail(tmp, eml / (std::string(file) + ".eml"));
    expectHeaders(m, to);
    // The leading number counts the parts in reading order, containers included, and the indent
    // shows the depth. partOf takes the same number: 1 is the text, 3 the HTML, 4 the picture.
    EXPECT_NE(m.summary.find("0 multipart/alternative cte=7bit"), std::string::npos) << m.summary;
    EXPECT_NE(m.summary.find("1   text/plain cte=quoted-printable"), std::string::npos);
    EXPECT_NE(m.summary.find("2   multipart/related cte=7bit"), std::string::npos);
    EXPECT_NE(m.summary.find("3     text/html cte=quoted-printable"), std::string::npos);
    const std::size_t gif = m.summary.find("4     image/gif cte=base64 disposition=inline");
    ASSERT_NE(gif, std::string::npos) << m.summary;
    // Compared inside EXPECT_TRUE, so a mismatch does not print the GIF's bytes.
    EXPECT_TRUE(partOf(m, 4) == preview) << "the preview is not the folder's";

    // The row's own link, in the text and behind the button; the picture by its Content-ID.
    const std::size_t at = links.find("\"" + std::string(file) + "\",");
    // Starting from the row's quoted name makes the next quoted https address that row's own. The
    // +1 steps over the opening quote, and the link runs up to the closing one.
    const std::size_t open = links.find("\"https://", at) + 1;
    const std::string link = links.substr(open, links.find('"', open) - open);
    const std::string text = partOf(m, 1), html = partOf(m, 3);
    EXPECT_NE(text.find(link), std::string::npos) << text;
    EXPECT_NE(html.find("href=\"" + link + "\""), std::string::npos) << html;
    EXPECT_NE(html.find(">Open your greeting</a>"), std::string::npos);
    // The search starts at the picture's entry, and 5 is the length of "cid=<". From cid=<x@y> the
    // id is x@y, which the HTML must name as cid:x@y, without the angle brackets.
    const std::size_t cid = m.summary.find("cid=<", gif) + 5;
    const std::string id = m.summary.substr(cid, m.summary.find('>', cid) - cid);
    EXPECT_NE(html.find("src=\"cid:" + id + "\""), std::string::npos) << html;
    // Nothing fetched from anywhere when the mail opens.
    EXPECT_EQ(html.find("src=\"http"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    EXPECT_NE(text.find("Nöel Sender"), std::string::npos);
  }
}

// The attachment needs an outer multipart/mixed, which takes number 0 and moves the other parts up
// by one: text 2, HTML 4, picture 5, then the page as 6.
TEST(GreetingMails, WithoutALinkTheRowsPageIsAttached) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out", eml = tmp / "eml";
  prepare(tmp, out, {"--subject", "Frohe Weihnachten, dear friend"});
  yulora({"send", out.string(), "--eml", eml.string()});
  const ReadMail m = readMail(tmp, eml / "bo.eml");
  expectHeaders(m, "bo@example.net");
  EXPECT_NE(m.summary.find("0 multipart/mixed cte=7bit"), std::string::npos) << m.summary;
  EXPECT_NE(m.summary.find("1   multipart/alternative"), std::string::npos);
  EXPECT_NE(m.summary.find("5       image/gif cte=base64 disposition=inline"), std::string::npos)
      << m.summary;
  EXPECT_NE(m.summary.find("6   text/html cte=base64 disposition=attachment file=bo.html"),
            std::string::npos)
      << m.summary;
  EXPECT_TRUE(partOf(m, 6) == testing::slurp(out / "bo.html")) << "not the row's page";
  EXPECT_NE(partOf(m, 2).find("attached: bo.html"), std::string::npos);
  // With no link there is nothing for a button to open, so the HTML must not offer one.
  EXPECT_EQ(partOf(m, 4).find("Open your greeting"), std::string::npos);
}

// Builds its own arguments because prepare already passes a sender. The third case has a good
// sender, so only the line break in its subject can cause the refusal.
TEST(GreetingMails, ABadSenderIsACommandLineError) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  for (const std::vector<std::string>& more : {std::vector<std::string>{"--from", "nobody"},
                                               {"--from", "a@x.org, b@y.org"},
                                               {"--from", "a@x.org", "--subject", "two\nlines"}}) {
    SCOPED_TRACE(more[1]);
    std::vector<std::string> args = {"greetings", (tmp / "list.csv").string(),
                                     (tmp / "out").string(), "--mail"};
    args.insert(args.end(), more.begin(), more.end());
    const auto r = yulora(args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    // Refusal comes before the output folder is created. The three cases share one path, so a
    // folder left by one would fail the later ones too.
    EXPECT_FALSE(fs::exists(tmp / "out"));
  }
}

}  // namespace
}  // namespace yulora
