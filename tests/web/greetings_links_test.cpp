// `yulora greetings --link URL` and `create-disk --web --link`: one page for a whole list and
// a link a row. In headless Chromium each row's link ends on that row's own message, a forged
// link plays the show without one, and the voice and colours still come from the link.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::jsonStrings;
using testing::slurp;

using testing::kBinary;
using testing::kProgramDisk;
using testing::kWebBuild;
using testing::kDriver;

const std::string kList =
    "file,line1,line2,line3,Email,team\r\n"
    "anna,MERRY,CHRISTMAS,ANNA,anna@example.org,\"north, east\"\r\n"  // row 2
    "bo,happy,new year,,bo@example.org,south\r\n"                     // row 3
    "cy,X-MAS!,,,cy@example.org,west\r\n";                            // row 4: "!"

testing::Finished greetings(const fs::path& list, const fs::path& out, const std::string& url) {
  return testing::runToEnd(
      {kBinary.string(), "greetings", list.string(), out.string(), "--disk", kProgramDisk.string(),
       "--web-build", kWebBuild.string(), "--link", url},
      std::chrono::minutes(2));
}

// The row's link in links.csv: the third field of the line that starts with its file name.
std::string linkOf(const std::string& csv, const std::string& file) {
  const std::size_t at = csv.find("\"" + file + "\",");
  if (at == std::string::npos) return {};
  const std::size_t open = csv.find("\"https://", at);
  return csv.substr(open + 1, csv.find('"', open + 1) - open - 1);
}

// The screens the page marks when opened at the address's # part.
std::vector<std::string> playedMarks(const testing::TempDir& tmp, const fs::path& page,
                                     const std::string& fragment, const std::string& name,
                                     std::string* console = nullptr) {
  const fs::path played = tmp / ("played-" + name);
  EXPECT_EQ(testing::runShell("python3 " + kDriver.string() + " '" + testing::fileUrl(page) + "#" +
                              fragment + "' " + played.string() +
                              " --wait-report --timeout 120 --hooks '{\"clock\":\"machine\"}'"),
            0);
  const std::string report = slurp(played / "report.json");
  EXPECT_NE(report.find("\"code\":0"), std::string::npos) << report.substr(0, 300);
  if (console) *console = slurp(played / "console.txt");
  return jsonStrings(report, "marks");
}

TEST(GreetingsLinks, OnePageAPreviewAndALinkARowThatHidesItsMessage) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  const auto r = greetings(tmp / "list.csv", out, "https://cards.example.org/xmas/");
  EXPECT_EQ(r.exitCode, 4) << r.output;
  EXPECT_NE(r.standardError.find("list.csv row 4: the message cannot hold \"!\""),
            std::string::npos)
      << r.standardError;

  // The page once, without a message, and no page a row.
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(out)) names.push_back(f.path().filename().string());
  for (const char* row : {"anna.html", "bo.html", "cy.html"})
    EXPECT_EQ(std::count(names.begin(), names.end(), row), 0) << row;
  const std::string page = slurp(out / "greeting.html");
  const std::string png = slurp(out / "greeting.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The monitor's 4:3, as big as a chat's large picture wants: 640 x 480 in the header.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
  for (const char* meta :
       {"<meta property=\"og:image\" content=\"https://cards.example.org/xmas/greeting.png\">",
        "<meta name=\"twitter:image\" content=\"https://cards.example.org/xmas/greeting.png\">"})
    EXPECT_NE(page.find(meta), std::string::npos) << meta;

  const std::string csv = slurp(out / "links.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "\"file\",\"email\",\"link\",\"team\"\r\n");
  EXPECT_NE(
      csv.find("\"anna\",\"anna@example.org\",\"https://cards.example.org/xmas/greeting.html#m="),
      std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",\"north, east\"\r\n"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\"cy\""), std::string::npos) << "a bad row has no link";
  const std::string anna = linkOf(csv, "anna"), bo = linkOf(csv, "bo");
  ASSERT_FALSE(anna.empty());
  ASSERT_FALSE(bo.empty());
  EXPECT_NE(anna, bo);
  // The surprise stays one: not the name, nor its letters in any case, nor the NAME.DAT.
  for (const char* word : {"ANNA", "anna", "Anna", "MERRY", "CHRISTMAS"})
    EXPECT_EQ(anna.substr(anna.find('#')).find(word), std::string::npos) << word << " in " << anna;
  EXPECT_EQ(anna.find_first_of(" \"<>'\\%+=&", anna.find('#') + 3), std::string::npos) << anna;

  const std::string index = slurp(out / "index.html");
  EXPECT_NE(index.find("href=\"" + anna + "\""), std::string::npos);

  // One greeting hosted alone: its page, and the same picture beside it under its own name.
  const auto alone = testing::runToEnd(
      {kBinary.string(), "create-disk", "--disk", kProgramDisk.string(), "--web-build",
       kWebBuild.string(), "--web", (tmp / "for anna.html").string(), "--message", "HI/ANNA/",
       "--link", "https://example.org/cards/for%20anna.html"},
      std::chrono::minutes(1));
  ASSERT_EQ(alone.exitCode, 0) << alone.output;
  EXPECT_TRUE(slurp(tmp / "for anna.png") == png);
  EXPECT_NE(
      slurp(tmp / "for anna.html")
          .find(
              "<meta property=\"og:image\" content=\"https://example.org/cards/for%20anna.png\">"),
      std::string::npos);
}

TEST(GreetingsLinks, EachLinkEndsOnItsRowsMessageAndAForgedOnePlaysWithout) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  ASSERT_EQ(greetings(tmp / "list.csv", out, "https://cards.example.org/greeting.html").exitCode,
            4);
  const std::string csv = slurp(out / "links.csv");
  const fs::path page = out / "greeting.html";
  const auto fragment = [&](const std::string& file) {
    const std::string link = linkOf(csv, file);
    return link.substr(link.find('#') + 1);
  };

  struct Case {
    std::string name, fragment, headless;
  };
  const std::string anna = fragment("anna");
  const std::string forged = anna.substr(0, 6) + (anna[6] == 'A' ? 'B' : 'A') + anna.substr(7);
  const Case cases[] = {
      {"anna", anna, "--message \"MERRY/CHRISTMAS/ANNA\""},
      {"bo", fragment("bo"), "--message \"HAPPY/NEW YEAR/\""},
      // The voice and the colours still come from the link, beside its message.
      {"bo-alternate", "palette=alternate&" + fragment("bo"),
       "--palette alternate --message \"HAPPY/NEW YEAR/\""},
      // One byte changed: not a file the greeting disk screen writes.
      {"forged", forged, "--message \"//\""},
      {"not-base64", "m=%22ANNA%22", "--message \"//\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string console;
    const auto marks = playedMarks(tmp, page, c.fragment, c.name, &console);
    const auto native = testing::headlessMarks(tmp.path(), kBinary, kProgramDisk, c.headless);
    ASSERT_FALSE(marks.empty());
    ASSERT_FALSE(native.empty());
    EXPECT_EQ(marks.back(), native.back()) << "the final screen is not the row's";
    EXPECT_EQ(marks, native);
    const bool noted = console.find("the link's message is not one") != std::string::npos;
    EXPECT_EQ(noted, c.headless == "--message \"//\"") << console;
  }
}

TEST(GreetingsLinks, AnAddressThatCannotHostThePageIsRefused) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  for (const char* url :
       {"ftp://example.org/", "example.org/greeting.html", "https://user:secret@example.org/",
        "https://example.org/x.html#m=1", "https://", "https://example.org/a b.html"}) {
    SCOPED_TRACE(url);
    const auto r = greetings(tmp / "list.csv", tmp / "out", url);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.standardError.find("--link"), std::string::npos) << r.standardError;
    EXPECT_FALSE(fs::exists(tmp / "out"));
  }
}

}  // namespace
}  // namespace yulora
