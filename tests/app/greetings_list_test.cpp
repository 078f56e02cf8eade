// The greeting list as spreadsheets export it, the checks each row goes through, the manifest
// that lets a run skip what is already made, and the sender's index page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/greetings_index.h"
#include "app/greetings_manifest.h"
#include "app/greetings_plan.h"
#include "app/recipient_list.h"
#include "system/program_exit.h"

namespace yulora {
namespace {

std::string problemOf(const std::string& text) {
  try {
    readRecipientList(text);
  } catch (const ProgramExit& e) {
    return e.message;
  }
  return "";
}

TEST(RecipientList, ReadsWhatSpreadsheetsExport) {
  // A byte order mark, CR LF, columns in another order and case, a quoted comma, a doubled
  // quote, a line break inside quotes, blanks kept, an empty line and a row of empty fields,
  // a short row and no line break at the end.
  const std::string text =
      "\xEF\xBB\xBF"
      "Line1,FILE,line2,e-mail,line3\r\n"
      "MERRY,ann,CHRISTMAS,\"ann@example.org, home\",TO ALL\r\n"
      "\r\n"
      ",,,,\r\n"
      "\"HAPPY\",\"bob \"\"the\"\" builder\",NEW YEAR,\"two\r\nlines\", BOB \r\n"
      "SEASONS,cy";
  const auto list = readRecipientList(text);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].row, 2);
  EXPECT_EQ(list[0].index, 0);
  EXPECT_EQ(list[0].file, "ann");
  EXPECT_EQ(list[0].lines, (Message{"MERRY", "CHRISTMAS", "TO ALL"}));
  ASSERT_EQ(list[0].extra.size(), 1u);
  EXPECT_EQ(list[0].extra[0].first, "e-mail");
  EXPECT_EQ(list[0].extra[0].second, "ann@example.org, home");
  EXPECT_EQ(list[1].row, 5);
  EXPECT_EQ(list[1].index, 1);
  EXPECT_EQ(list[1].file, "bob \"the\" builder");
  EXPECT_EQ(list[1].lines[2], " BOB ");
  EXPECT_EQ(list[1].extra[0].second, "two\r\nlines");
  EXPECT_EQ(list[2].row, 7);  // after the two-line field
  EXPECT_EQ(list[2].index, 2);
  EXPECT_EQ(list[2].lines, (Message{"SEASONS", "", ""}));
}

TEST(RecipientList, RefusesWhatIsNoListAndSaysWhere) {
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "no header"},
      {"\r\n\r\n", "no header"},
      {"file,line1,line2\nann,A,B\n", "lacks the column line3"},
      {"name,text\n", "lacks the columns file, line1, line2, line3"},
      {"file,line1,line2,line3,FILE\n", "names the column \"file\" twice"},
      {"file,line1,line2,line3\nann,\"A,B,C\n", "line 2: a field opens a quote"},
      {"file,line1,line2,line3\nann,A,B,C\nbob,A\"B,C,D\n", "line 3: a quote inside"},
      {"file,line1,line2,line3\n\"ann\"x,A,B,C\n", "line 2: a quote inside"},
      // What a spreadsheet saves as "Unicode text", with its mark or without.
      {std::string("\xFF\xFE"
                   "f\0i\0l\0e\0",
                   10),
       "UTF-16 text; save it as UTF-8"},
      {std::string("f\0i\0l\0e\0,\0", 10), "UTF-16"},
      {"\xC3\xAF\xC2\xBB\xC2\xBF"
       "file,line1,line2,line3\n",
       "has \"\xC3\xAF\xC2\xBB\xC2\xBF\" before \"file\", most likely a byte order mark"},
      // Bounds, so that a list of any shape within its size is read in bounded memory.
      {"file,line1,line2,line3" + std::string(253, ',') + "\n",
       "line 1: a row of more than 256 fields"},
      {"file,line1,line2,line3\nann,A,B,C\nbob,A,B," + std::string(65 * 1024, 'C') + "\n",
       "line 3: a row of more than 64 KB"},
      {"file,line1,line2,line3\n\"" + std::string(40 * 1024, '\n') + std::string(30 * 1024, 'x'),
       "line 2: a row of more than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NE(problemOf(c.text).find(c.says), std::string::npos) << problemOf(c.text);
  }
}

// Fault: a byte order mark where two exported lists were joined went into the row's file name.
TEST(RecipientList, AByteOrderMarkAtARowsStartIsDropped) {
  const auto list = readRecipientList(
      "\xEF\xBB\xBF\xEF\xBB\xBF"
      "file,line1,line2,line3\r\nann,A,B,C\r\n\xEF\xBB\xBF"
      "bob,D,E,F\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].file, "ann");
  EXPECT_EQ(list[1].file, "bob");
}

TEST(RecipientList, HoldsAtMostFiftyThousandRecipientsAndHalfAMillionFields) {
  std::string many = "file,line1,line2,line3\n";
  for (int i = 0; i < 50'001; ++i) many += "r" + std::to_string(i) + ",A,,\n";
  EXPECT_NE(problemOf(many).find("line 50002: more than 50000 recipients"), std::string::npos)
      << problemOf(many);
  std::string wide = "file,line1,line2,line3" + std::string(200, ',') + "\n";
  for (int i = 0; i < 2'500; ++i)
    wide += "r" + std::to_string(i) + ",A,," + std::string(200, ',') + "\n";
  EXPECT_NE(problemOf(wide).find("more than 500000 fields in all"), std::string::npos)
      << problemOf(wide);
}

TEST(GreetingsPlan, FileNamesThatAreNotSafeAreRefused) {
  struct Case {
    std::string name;
    std::string says;  // empty: the name is fine
  } cases[] = {
      {"ann", ""},
      {"Zoë Smith", ""},
      {"o'brien-2", ""},
      {"", "empty"},
      {"a/b", "path separator"},
      {"..\\b", "path separator"},
      {"/etc/passwd", "path separator"},
      {".hidden", "starts with a dot"},
      {"..", "starts with a dot"},
      {"tab\there", "control character"},
      {"line\nbreak", "control character"},
      {"\xC3(", "not UTF-8"},
      {"\xFF", "not UTF-8"},
      {std::string(201, 'a'), "longer than 200"},
      {"index", "index.html"},
      {"INDEX", "index.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = fileNameProblem(c.name);
    if (c.says.empty())
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
  }
}

std::vector<Recipient> sampleList() {
  return readRecipientList(
      "file,line1,line2,line3\n"
      "ann,merry,christmas,to all\n"    // row 2: small letters are raised
      "bob,HAPPY,NEW YEAR,\n"           // row 3
      "Ann,HO HO HO,,\n"                // row 4: the name of row 2 in other letters
      "cy,X@MAS,,\n"                    // row 5: a line the typing screen refuses
      "dee,SEASONS,GREETINGS,TO ALL\n"  // row 6
      "eve,A/B,,\n"                     // row 7: a slash would split the message
      "fay,ELEVEN CHARS,,\n"            // row 8: too long
      "bob,AGAIN,,\n");                 // row 9: taken by row 3
}

TEST(GreetingsPlan, EachRowIsCheckedOnItsOwn) {
  GreetingsSettings s;
  s.pageOptions = "page";
  const auto plans = planGreetings(sampleList(), s, [](const auto&, const auto&) { return false; });
  ASSERT_EQ(plans.size(), 8u);
  struct Expected {
    int row;
    std::string problem;  // part of it; empty: a good row
  } expected[] = {{2, ""},
                  {3, ""},
                  {4, "taken by row 2"},
                  {5, "\"@\" (line 1)"},
                  {6, ""},
                  {7, "\"/\" (line 1)"},
                  {8, "at most 10"},
                  {9, "taken by row 3"}};
  for (std::size_t i = 0; i < plans.size(); ++i) {
    SCOPED_TRACE(expected[i].row);
    EXPECT_EQ(plans[i].recipient.row, expected[i].row);
    if (expected[i].problem.empty()) {
      EXPECT_EQ(plans[i].problem, "");
      ASSERT_EQ(plans[i].outputs.size(), 1u);
      EXPECT_EQ(plans[i].outputs[0].name, plans[i].recipient.file + ".html");
    } else {
      EXPECT_NE(plans[i].problem.find(expected[i].problem), std::string::npos) << plans[i].problem;
      EXPECT_TRUE(plans[i].outputs.empty());
    }
  }
  EXPECT_EQ(plans[0].message, "MERRY/CHRISTMAS/TO ALL");
  EXPECT_EQ(plans[1].message, "HAPPY/NEW YEAR/");
}

TEST(GreetingsPlan, SharesOfTheListTogetherAreTheWholeAndFindTheSameRowsBad) {
  GreetingsSettings whole;
  whole.videos = true;
  const auto never = [](const auto&, const auto&) { return false; };
  const auto all = planGreetings(sampleList(), whole, never);
  for (int n : {2, 3, 5}) {
    std::vector<int> seen(all.size(), 0);
    for (int i = 0; i < n; ++i) {
      GreetingsSettings share = whole;
      share.shardIndex = i;
      share.shardCount = n;
      const auto part = planGreetings(sampleList(), share, never);
      ASSERT_EQ(part.size(), all.size());
      for (std::size_t k = 0; k < part.size(); ++k) {
        EXPECT_EQ(part[k].problem, all[k].problem);
        seen[k] += part[k].inShard;
        if (part[k].inShard) {
          EXPECT_EQ(part[k].recipient.index % n, i);
        }
      }
    }
    EXPECT_EQ(seen, std::vector<int>(all.size(), 1)) << n << " shares";
  }
}

TEST(GreetingsPlan, AnOutputIsUpToDateOnlyWhenTheFolderHoldsItForThisMessage) {
  GreetingsSettings s;
  s.videos = true;
  s.pageOptions = "page P";
  s.videoOptions = "video V";
  std::vector<std::string> asked;
  const auto plans = planGreetings(sampleList(), s, [&](const PlannedOutput& o, const auto& m) {
    asked.push_back(o.name + " " + o.options + " " + m);
    return o.name == "ann.mp4";
  });
  EXPECT_EQ(asked.front(), "ann.html page P MERRY/CHRISTMAS/TO ALL");
  EXPECT_EQ(asked[1], "ann.mp4 video V MERRY/CHRISTMAS/TO ALL");
  EXPECT_FALSE(plans[0].outputs[0].upToDate);
  EXPECT_TRUE(plans[0].outputs[1].upToDate);
}

TEST(GreetingsManifest, KeepsAnyTextWholeAndMatchesOnlyTheSameEntry) {
  const ManifestEntry odd{"a \"b\", c\r\nd.html", "MERRY/X/", "page 1", contentHash("x")};
  GreetingsManifest m;
  m.note({"ann.html", "A//", "page 1", contentHash("old")});
  m.note({"ann.html", "A//", "page 1", contentHash("new")});
  m.note(odd);
  GreetingsManifest back;
  back.read(m.text());
  EXPECT_TRUE(back.holds(odd));
  EXPECT_TRUE(back.holds({"ann.html", "A//", "page 1", contentHash("new")}));
  EXPECT_FALSE(back.holds({"ann.html", "A//", "page 1", contentHash("old")}));
  EXPECT_FALSE(back.holds({"ann.html", "B//", "page 1", contentHash("new")}));
  EXPECT_FALSE(back.holds({"ann.html", "A//", "page 2", contentHash("new")}));
  EXPECT_NE(contentHash("ab"), contentHash("ba"));
  EXPECT_THROW(back.read("output,message\nx,y\n"), ProgramExit);
}

TEST(GreetingsIndex, WritesTheListsTextAsTextAndLinksEveryFileAsAPlainName) {
  const auto list = readRecipientList(
      "file,line1,line2,line3,note\n"
      "\"<b>x & \"\"y\"\"\",A,B,C,<script>alert(1)</script>\n"
      "javascript:alert(1),A,,,'quoted'\n"
      "fails,A,,,\n"
      ".bad,A,,,\n");
  GreetingsSettings s;
  const auto plans = planGreetings(list, s, [](const auto&, const auto&) { return false; });
  const std::vector<RowOutcome> outcomes = {{RowStatus::Made, ""},
                                            {RowStatus::UpToDate, ""},
                                            {RowStatus::Failed, "disk <full>"},
                                            {RowStatus::Bad, ""}};
  const std::string page = greetingsIndexPage("list<1>.csv", plans, outcomes, 1);
  for (const char* raw : {"<b>", "<script>", "disk <full>", "list<1>", "'quoted'"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  EXPECT_NE(page.find("&lt;b&gt;x &amp; &quot;y&quot;"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("href=\"./%3Cb%3Ex%20%26%20%22y%22.html\""), std::string::npos);
  EXPECT_NE(page.find("href=\"./javascript%3Aalert%281%29.html\""), std::string::npos);
  EXPECT_EQ(page.find("fails.html"), std::string::npos);  // failed: no link
  EXPECT_NE(page.find("failed: disk &lt;full&gt;"), std::string::npos);
  EXPECT_NE(page.find("bad row: the file name &quot;.bad&quot; starts with a dot"),
            std::string::npos);
}

}  // namespace
}  // namespace yulora
