// `yulora greetings` making web pages from a list as spreadsheets export it: each good row's
// page plays in headless Chromium to its own message, the bad rows are reported with their
// numbers, a second run makes only what is missing or changed, and shares of the list made
// apart make the same files as one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "greeting_list/csv_records.h"
#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"
#include "web/page_results.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using testing::fnv;
using testing::jsonStrings;
using testing::slurp;

using testing::kBinary;
using testing::kProgramDisk;
using testing::kWebBuild;
using testing::kDriver;

// A byte order mark, CR LF, quoted fields (a comma and doubled quotes in them), a blank line,
// a line the typing screen refuses and a name taken twice (in other letters).
const std::string kList =
    "\xEF\xBB\xBF"
    "file,line1,line2,line3,email\r\n"
    "ann,Merry,Christmas,\"to all\",ann@example.org\r\n"                   // row 2
    "\"bob, jr\",HAPPY,\"NEW YEAR\",\"\",\"bob \"\"b\"\" <b@x.org>\"\r\n"  // row 3
    "\r\n"                                                                 // row 4
    "cy,X-MAS!,,,cy@example.org\r\n"                                       // row 5: "!"
    "Ann,HO HO HO,,,\r\n"                                                  // row 6: taken
    "dee,\"SEASON'S\",GREETINGS,,\r\n";                                    // row 7

struct Good {
  std::string file, message;
};
const Good kGood[] = {{"ann", "MERRY/CHRISTMAS/TO ALL"},
                      {"bob, jr", "HAPPY/NEW YEAR/"},
                      {"dee", "SEASON'S/GREETINGS/"}};

struct Ran {
  int code = -1;
  std::string out, err;
};

Ran greetings(const testing::TempDir& tmp, const fs::path& list, const fs::path& outDir,
              const std::string& more = "") {
  const fs::path out = tmp / "stdout.txt", err = tmp / "stderr.txt";
  Ran r;
  r.code = testing::runShell(kBinary.string() + " greetings '" + list.string() + "' '" +
                             outDir.string() + "' --disk " + kProgramDisk.string() +
                             " --web-build " + kWebBuild.string() + " " + more + " >" +
                             out.string() + " 2>" + err.string());
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// results.csv as "row file state reason email", a line a row.
std::vector<std::string> resultsIn(const fs::path& file) {
  std::vector<std::string> rows;
  for (const CsvRecord& r : readCsvRecords(slurp(file))) {
    std::string line;
    for (const std::string& f : r.fields) line += (line.empty() ? "" : "|") + f;
    rows.push_back(line);
  }
  return rows;
}

std::set<std::string> pagesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& f : fs::directory_iterator(dir))
    if (f.path().extension() == ".html" && !f.path().filename().string().starts_with("index"))
      names.insert(f.path().filename().string());
  return names;
}

std::vector<std::string> headlessMarks(const testing::TempDir& tmp, const std::string& message) {
  return testing::headlessMarks(tmp.path(), kBinary, kProgramDisk, "--message \"" + message + "\"");
}

using testing::fileUrl;

TEST(GreetingsPages, EachGoodRowsPagePlaysToItsOwnMessageAndBadRowsAreReported) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  const Ran r = greetings(tmp, tmp / "list.csv", out);
  EXPECT_EQ(r.code, 4) << r.err;
  EXPECT_NE(r.err.find("list.csv row 5: the message cannot hold \"!\" (line 1)"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("list.csv row 6: the file name \"Ann\" is taken by row 2"),
            std::string::npos)
      << r.err;
  for (const char* good : {"row 2:", "row 3:", "row 4:", "row 7:"})
    EXPECT_EQ(r.err.find(good), std::string::npos) << r.err;
  EXPECT_EQ(pagesIn(out), (std::set<std::string>{"ann.html", "bob, jr.html", "dee.html"}));
  EXPECT_EQ(resultsIn(out / "results.csv"),
            (std::vector<std::string>{
                "row|file|state|reason|email",
                "2|ann|made||ann@example.org",
                "3|bob, jr|made||bob \"b\" <b@x.org>",
                "5|cy|refused|the message cannot hold \"!\" (line 1): a line takes only "
                "letters (A to Z and the accented letters of the PC's character set), blanks, "
                "apostrophes and dashes|cy@example.org",
                "6|Ann|refused|the file name \"Ann\" is taken by row 2|",
                "7|dee|made||",
            }));

  const std::string index = slurp(out / "index.html");
  EXPECT_NE(index.find("href=\"./bob%2C%20jr.html\""), std::string::npos);
  EXPECT_NE(index.find("bob &quot;b&quot; &lt;b@x.org&gt;"), std::string::npos);
  EXPECT_NE(index.find("refused: the file name &quot;Ann&quot; is taken by row 2"),
            std::string::npos);

  for (const Good& g : kGood) {
    SCOPED_TRACE(g.file);
    const fs::path page = out / (g.file + ".html");
    // The very page `create-disk --web` makes of the message.
    const fs::path alone = tmp / "alone.html";
    ASSERT_EQ(testing::runShell(kBinary.string() + " create-disk --disk " + kProgramDisk.string() +
                                " --web-build " + kWebBuild.string() + " --web " + alone.string() +
                                " --message \"" + g.message + "\" >/dev/null"),
              0);
    EXPECT_TRUE(slurp(page) == slurp(alone)) << "the page differs from create-disk's";

    const fs::path played = tmp / ("played-" + g.file.substr(0, 3));
    ASSERT_EQ(testing::runShell("python3 " + kDriver.string() + " '" + fileUrl(page) + "' " +
                                played.string() +
                                " --wait-report --timeout 120 --hooks '{\"clock\":\"machine\"}'"),
              0);
    const std::string report = slurp(played / "report.json");
    EXPECT_NE(report.find("\"code\":0"), std::string::npos) << report.substr(0, 300);
    const auto marks = jsonStrings(report, "marks");
    const auto native = headlessMarks(tmp, g.message);
    ASSERT_FALSE(marks.empty());
    ASSERT_FALSE(native.empty());
    EXPECT_EQ(marks.back(), native.back()) << "the final screen is not its message's";
    EXPECT_EQ(marks, native);
  }
}

// Twenty names with every accented capital among them, and letters the PC's set lacks.
struct Named {
  const char* row;      // file,line1,line2,line3 as a spreadsheet writes it
  const char* message;  // as the show keeps it, in UTF-8
};
const Named kNamed[] = {
    {"jose,Feliz,Navidad,José", "FELIZ/NAVIDAD/JOSÉ"},
    {"zoe,Merry,Christmas,Zoë", "MERRY/CHRISTMAS/ZOË"},
    {"francois,Joyeux,Noël,François", "JOYEUX/NOËL/FRANÇOIS"},
    {"asa,God Jul,Åsa,", "GOD JUL/ÅSA/"},
    {"siobhan,Nollaig,Shona,Siobhán", "NOLLAIG/SHONA/SIOBHÁN"},
    {"angstrom,Dear,Grandma,Ångström", "DEAR/GRANDMA/ÅNGSTRÖM"},
    {"muller,Frohe,Weihnacht,Müller", "FROHE/WEIHNACHT/MÜLLER"},
    {"nunez,Feliz,Año Nuevo,Núñez", "FELIZ/AÑO NUEVO/NÚÑEZ"},
    {"aelfric,Ælfric,Château,Août", "ÆLFRIC/CHÂTEAU/AOÛT"},
    {"bjork,Gleðileg,Jól,Björk", "GLEDILEG/JÓL/BJÖRK"},
    {"helene,Joyeux,Noël,À Hélène", "JOYEUX/NOËL/À HÉLÈNE"},
    {"jerome,Bonne,Fête,Jérôme", "BONNE/FÊTE/JÉRÔME"},
    {"loic,Bonne,Année,Loïc où", "BONNE/ANNÉE/LOÏC OÙ"},
    {"benoit,Salut,Benoît,Haÿ-Roses", "SALUT/BENOÎT/HAŸ-ROSES"},
    {"nicolo,Buon,Natale,Nicolò", "BUON/NATALE/NICOLÒ"},
    {"inigo,Feliz,Navidad,Íñigo", "FELIZ/NAVIDAD/ÍÑIGO"},
    {"oscar,Così,Óscar,Jäger", "COSÌ/ÓSCAR/JÄGER"},
    {"ines,Boas,Festas,Inês", "BOAS/FESTAS/INÊS"},
    {"joao,Feliz,Natal,João", "FELIZ/NATAL/JOAO"},
    {"lukasz,Wesołych,Świąt,Łukasz", "WESOLYCH/SWIAT/LUKASZ"},
};

TEST(GreetingsPages, AListOfAccentedNamesMakesPagesThatEndOnTheirNames) {
  testing::TempDir tmp;
  std::string list = "file,line1,line2,line3\r\n";
  for (const Named& n : kNamed) list += std::string(n.row) + "\r\n";
  tmp.write("list.csv", list);
  const fs::path out = tmp / "out";
  const Ran r = greetings(tmp, tmp / "list.csv", out);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(pagesIn(out).size(), std::size(kNamed));
  // The folded letters are told, row by row; the others are the PC's own.
  EXPECT_NE(r.err.find("row 11: the message takes ð as d (line 1)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("row 20: the message takes ã as a (line 3)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("row 21: the message takes ł as l (line 1), Ś as S (line 2), ą as a "
                       "(line 2), Ł as L (line 3)"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("row 2:"), std::string::npos) << r.err;
  const std::string index = slurp(out / "index.html");
  for (const Named& n : kNamed) {
    const std::string message = n.message;
    const std::string file = std::string(n.row).substr(0, std::string(n.row).find(','));
    SCOPED_TRACE(file);
    std::string shown = message;
    for (std::size_t at; (at = shown.find('/')) != std::string::npos;) shown.replace(at, 1, "<br>");
    EXPECT_NE(index.find(">" + shown + "<"), std::string::npos) << "the index shows the name";
    const fs::path played = tmp / ("played-" + file);
    ASSERT_EQ(testing::runShell("python3 " + kDriver.string() + " '" +
                                fileUrl(out / (file + ".html")) + "' " + played.string() +
                                " --wait-report --timeout 120 --hooks '{\"clock\":\"machine\"}'"),
              0);
    const std::string report = slurp(played / "report.json");
    EXPECT_NE(report.find("\"code\":0"), std::string::npos) << report.substr(0, 300);
    const auto marks = jsonStrings(report, "marks");
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.back(), headlessMarks(tmp, message).back()) << "it ends on another screen";
  }
}

TEST(GreetingsPages, ARunAgainMakesOnlyWhatIsMissingOrChanged) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  ASSERT_EQ(greetings(tmp, tmp / "list.csv", out).code, 4);
  const auto first = fs::last_write_time(out / "bob, jr.html");

  Ran again = greetings(tmp, tmp / "list.csv", out);
  EXPECT_EQ(again.code, 4);
  EXPECT_NE(again.out.find("0 made, 3 up to date, 2 failed"), std::string::npos) << again.out;
  EXPECT_EQ(fs::last_write_time(out / "bob, jr.html"), first);

  // Ann's message changes, dee's page is gone and bob's is not the one the run made.
  const std::string annBefore = slurp(out / "ann.html");
  std::string list = kList;
  list.replace(list.find("\"to all\""), 8, "TO YOU");
  tmp.write("list.csv", list);
  fs::remove(out / "dee.html");
  std::ofstream(out / "bob, jr.html", std::ios::app) << "<!-- changed -->";
  again = greetings(tmp, tmp / "list.csv", out);
  EXPECT_NE(again.out.find("3 made, 0 up to date, 2 failed"), std::string::npos) << again.out;
  // The message is packed inside the page: a new message makes another page.
  EXPECT_FALSE(slurp(out / "ann.html") == annBefore);
  EXPECT_EQ(slurp(out / "bob, jr.html").find("<!-- changed -->"), std::string::npos);
  EXPECT_TRUE(fs::exists(out / "dee.html"));
  // Only whole files under their own names: nothing hidden is left behind.
  for (const auto& f : fs::directory_iterator(out))
    EXPECT_NE(f.path().filename().string().front(), '.') << f.path();
}

// A run again over a big folder must not read every file: one with the size and time its
// manifest notes is taken as made, unless --verify asks for its bytes; one whose time changed
// is known by its hash, and one of another size is made again.
TEST(GreetingsPages, ARunAgainTrustsTheNotedSizeAndTimeAndVerifyReadsTheBytes) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  ASSERT_EQ(greetings(tmp, tmp / "list.csv", out).code, 4);
  // ann: the same size and time, other bytes; bob: the same bytes, another time; dee: longer.
  const auto annTime = fs::last_write_time(out / "ann.html");
  std::string ann = slurp(out / "ann.html");
  ann[ann.size() - 2] = ann[ann.size() - 2] == 'x' ? 'y' : 'x';
  std::ofstream(out / "ann.html", std::ios::binary | std::ios::trunc) << ann;
  fs::last_write_time(out / "ann.html", annTime);
  fs::last_write_time(out / "bob, jr.html", annTime - std::chrono::hours(1));
  std::ofstream(out / "dee.html", std::ios::app) << " ";

  Ran again = greetings(tmp, tmp / "list.csv", out);
  EXPECT_NE(again.out.find("1 made, 2 up to date"), std::string::npos) << again.out;
  EXPECT_TRUE(slurp(out / "ann.html") == ann) << "a file with its noted size and time was read";
  // The new time is noted: the next run takes bob's page at its word too.
  again = greetings(tmp, tmp / "list.csv", out);
  EXPECT_NE(again.out.find("0 made, 3 up to date"), std::string::npos) << again.out;

  again = greetings(tmp, tmp / "list.csv", out, "--verify");
  EXPECT_NE(again.out.find("1 made, 2 up to date"), std::string::npos) << again.out;
  EXPECT_FALSE(slurp(out / "ann.html") == ann);
}

TEST(GreetingsPages, CheckSaysWhatARunWouldFindAndWritesNothing) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const fs::path out = tmp / "out";
  Ran check = greetings(tmp, tmp / "list.csv", out, "--check");
  EXPECT_EQ(check.code, 4) << check.err;
  // The counts, then a line for each kind of reason: cy's "!" and Ann's name taken.
  EXPECT_NE(check.out.find("5 rows: 3 not made yet, 2 refused\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("1 refused: the message cannot hold \"…\" (line N)"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("1 refused: the file name \"…\" is taken by row N\n"), std::string::npos)
      << check.out;
  EXPECT_NE(check.err.find("list.csv row 6: the file name \"Ann\" is taken by row 2"),
            std::string::npos)
      << check.err;
  EXPECT_FALSE(fs::exists(out));

  ASSERT_EQ(greetings(tmp, tmp / "list.csv", out).code, 4);
  fs::remove(out / "dee.html");
  std::map<std::string, fs::file_time_type> before;
  for (const auto& f : fs::directory_iterator(out))
    before[f.path().filename().string()] = f.last_write_time();
  check = greetings(tmp, tmp / "list.csv", out, "--check");
  EXPECT_NE(check.out.find("5 rows: 2 up to date, 1 not made yet, 2 refused\n"), std::string::npos)
      << check.out;
  std::map<std::string, fs::file_time_type> after;
  for (const auto& f : fs::directory_iterator(out))
    after[f.path().filename().string()] = f.last_write_time();
  EXPECT_EQ(after, before);
}

TEST(GreetingsPages, TwoSharesOfTheListMakeExactlyTheFilesOfOneRun) {
  testing::TempDir tmp;
  tmp.write("list.csv", kList);
  const Ran whole = greetings(tmp, tmp / "list.csv", tmp / "whole");
  const Ran first = greetings(tmp, tmp / "list.csv", tmp / "first", "--shard 0/2");
  const Ran second = greetings(tmp, tmp / "list.csv", tmp / "second", "--shard 1/2");
  // Rows 0, 2, 4 of the list (ann, cy, dee) and 1, 3 (bob, Ann): each share has a bad row.
  EXPECT_EQ(first.code, 4);
  EXPECT_EQ(second.code, 4);
  EXPECT_NE(first.err.find("row 5:"), std::string::npos) << first.err;
  EXPECT_EQ(first.err.find("row 6:"), std::string::npos) << first.err;
  EXPECT_NE(second.err.find("row 6:"), std::string::npos) << second.err;
  EXPECT_EQ(second.err.find("row 5:"), std::string::npos) << second.err;

  const auto a = pagesIn(tmp / "first"), b = pagesIn(tmp / "second");
  std::set<std::string> both = a;
  both.insert(b.begin(), b.end());
  EXPECT_EQ(both.size(), a.size() + b.size()) << "a row made twice";
  EXPECT_EQ(both, pagesIn(tmp / "whole"));
  for (const std::string& n : both) {
    const fs::path made = tmp / (a.count(n) ? "first" : "second") / n;
    EXPECT_TRUE(slurp(made) == slurp(tmp / "whole" / n)) << n;
  }
  EXPECT_TRUE(fs::exists(tmp / "first" / "manifest-0-of-2.csv"));
  // Each share's results hold its own rows: ann, cy, dee; bob, Ann.
  const auto rowsOf = [](const fs::path& results) {
    std::vector<std::string> rows;
    for (const std::string& r : resultsIn(results))
      rows.push_back(r.substr(0, r.find('|', r.find('|') + 1)));
    return rows;
  };
  EXPECT_EQ(rowsOf(tmp / "first" / "results-0-of-2.csv"),
            (std::vector<std::string>{"row|file", "2|ann", "5|cy", "7|dee"}));
  EXPECT_EQ(rowsOf(tmp / "second" / "results-1-of-2.csv"),
            (std::vector<std::string>{"row|file", "3|bob, jr", "6|Ann"}));
  // A share's index is its own: shares writing to one folder never take each other's.
  EXPECT_FALSE(fs::exists(tmp / "first" / "index.html"));
  EXPECT_NE(slurp(tmp / "first" / "index-0-of-2.html").find("for the run with --shard 1/2"),
            std::string::npos);

  // Gathered in one folder, the shares are the whole: a run over it makes nothing.
  for (const auto& f : fs::directory_iterator(tmp / "second"))
    if (f.path().filename() != "index.html")
      fs::copy_file(f.path(), tmp / "first" / f.path().filename());
  const Ran gathered = greetings(tmp, tmp / "list.csv", tmp / "first");
  EXPECT_NE(gathered.out.find("0 made, 3 up to date, 2 failed"), std::string::npos) << gathered.out;
}

}  // namespace
}  // namespace yulora
