// The greeting list as spreadsheets export it, the checks each row goes through, the manifest
// that lets a run skip what is already made, and the sender's index page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "greeting_list/greetings_index.h"
#include "greeting_list/greetings_manifest.h"
#include "greeting_list/greetings_plan.h"
#include "greeting_list/greetings_results.h"
#include "greeting_list/recipient_list.h"

namespace yulora {
namespace {

std::string problemOf(const std::string& text) {
  try {
    readRecipientList(text);
  } catch (const ListError& e) {
    return e.what();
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
  EXPECT_EQ(list[2].row, 6);  // the two-line field is one row
  EXPECT_EQ(list[2].index, 2);
  EXPECT_EQ(list[2].lines, (Message{"SEASONS", "", ""}));
}

// Fault: rows were counted as the file's lines, so a row after a field with a line break was
// one off, and a list whose lines end in CR alone put every row on one line.
TEST(RecipientList, NumbersRowsAsASpreadsheetShowsThemWhateverTheLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> rows;
  } cases[] = {
      {"LF", "file,line1,line2,line3\na,A,,\nb,B,,\n", {2, 3}},
      {"CR LF", "file,line1,line2,line3\r\na,A,,\r\nb,B,,\r\n", {2, 3}},
      {"CR alone", "file,line1,line2,line3\ra,A,,\rb,B,,\r", {2, 3}},
      {"empty lines of each kind are rows",
       "file,line1,line2,line3\r\n\r\n\n\ra,A,,\rb,B,,",
       {5, 6}},
      {"line breaks in quotes",
       "file,line1,line2,line3,note\na,A,,,\"one\ntwo\r\nthree\rfour\"\nb,B,,,\nc,C,,,\"x\n\"\n",
       {2, 3, 4}},
      {"CR alone after a quoted break", "file,line1,line2,line3\r\"a\r\",A,,\rb,B,,", {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> rows;
    for (const Recipient& r : readRecipientList(c.text)) rows.push_back(r.row);
    EXPECT_EQ(rows, c.rows);
  }
  // The row a bad row is reported at, too.
  EXPECT_NE(problemOf("file,line1,line2,line3\ra,\"A\nB\",,\rb,x\"y,,\r").find("row 3:"),
            std::string::npos);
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
      {"file,line1,line2,line3\nann,\"A,B,C\n", "row 2: a field opens a quote"},
      {"file,line1,line2,line3\nann,A,B,C\nbob,A\"B,C,D\n", "row 3: a quote inside"},
      {"file,line1,line2,line3\n\"ann\"x,A,B,C\n", "row 2: a quote inside"},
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
       "row 1: a row of more than 256 fields"},
      {"file,line1,line2,line3\nann,A,B,C\nbob,A,B," + std::string(65 * 1024, 'C') + "\n",
       "row 3: a row of more than 64 KB"},
      {"file,line1,line2,line3\n\"" + std::string(40 * 1024, '\n') + std::string(30 * 1024, 'x'),
       "row 2: a row of more than 64 KB"},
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

TEST(RecipientList, HoldsAtMostTwentyFiveThousandRecipientsAndAQuarterOfAMillionFields) {
  std::string many = "file,line1,line2,line3\n";
  for (int i = 0; i < 25'001; ++i) many += "r" + std::to_string(i) + ",A,,\n";
  EXPECT_NE(problemOf(many).find("row 25002: more than 25000 recipients"), std::string::npos)
      << problemOf(many);
  std::string wide = "file,line1,line2,line3" + std::string(200, ',') + "\n";
  for (int i = 0; i < 1'250; ++i)
    wide += "r" + std::to_string(i) + ",A,," + std::string(200, ',') + "\n";
  EXPECT_NE(problemOf(wide).find("more than 250000 fields in all"), std::string::npos)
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
      {"Index-3-of-16", "index-3-of-16.html"},  // a share's own index
      {"index-3-of-", ""},
      {"index-3", ""},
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

// One list shared by the plan tests, mixing good rows with one of each fault. Its row numbers and
// order are relied on by the expectations, so a new row belongs at the end.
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
  // The callback answers whether an output is already made; false throughout means nothing counts
  // as up to date.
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
      // Videos are not asked for here, so a good row yields its page alone.
      ASSERT_EQ(plans[i].outputs.size(), 1u);
      EXPECT_EQ(plans[i].outputs[0].name, plans[i].recipient.file + ".html");
    } else {
      EXPECT_NE(plans[i].problem.find(expected[i].problem), std::string::npos) << plans[i].problem;
      // A bad row must plan no output, so that nothing is made for it, while its neighbours go on
      // unaffected.
      EXPECT_TRUE(plans[i].outputs.empty());
    }
  }
  EXPECT_EQ(plans[0].message, "MERRY/CHRISTMAS/TO ALL");
  // The empty third line keeps its slash, so a message has its three parts whatever was left
  // blank.
  EXPECT_EQ(plans[1].message, "HAPPY/NEW YEAR/");
}

TEST(GreetingsPlan, SharesOfTheListTogetherAreTheWholeAndFindTheSameRowsBad) {
  GreetingsSettings whole;
  whole.videos = true;
  const auto never = [](const auto&, const auto&) { return false; };
  const auto all = planGreetings(sampleList(), whole, never);
  // Rows are dealt out by index modulo the number of shares: of these eight, with n = 3, share 0
  // has indexes 0, 3 and 6, share 1 has 1, 4 and 7, and share 2 has 2 and 5.
  for (int n : {2, 3, 5}) {
    std::vector<int> seen(all.size(), 0);
    for (int i = 0; i < n; ++i) {
      GreetingsSettings share = whole;
      share.shardIndex = i;
      share.shardCount = n;
      const auto part = planGreetings(sampleList(), share, never);
      // A share still plans the full list and only marks its own rows. A name taken by a row of
      // another share could not be noticed otherwise.
      ASSERT_EQ(part.size(), all.size());
      for (std::size_t k = 0; k < part.size(); ++k) {
        EXPECT_EQ(part[k].problem, all[k].problem);
        // inShard adds 1 when true, so seen counts how many shares took the row.
        seen[k] += part[k].inShard;
        if (part[k].inShard) {
          EXPECT_EQ(part[k].recipient.index % n, i);
        }
      }
    }
    // A 0 would be a row that no share makes, a 2 one made twice; bad rows are dealt out as well.
    EXPECT_EQ(seen, std::vector<int>(all.size(), 1)) << n << " shares";
  }
}

TEST(GreetingsPlan, AnOutputIsUpToDateOnlyWhenTheFolderHoldsItForThisMessage) {
  GreetingsSettings s;
  s.videos = true;
  s.pageOptions = "page P";
  s.videoOptions = "video V";
  std::vector<std::string> asked;
  // Records each question, to show that the page is asked about before the video, each with its
  // own options and the finished message.
  const auto plans = planGreetings(sampleList(), s, [&](const PlannedOutput& o, const auto& m) {
    asked.push_back(o.name + " " + o.options + " " + m);
    return o.name == "ann.mp4";
  });
  EXPECT_EQ(asked.front(), "ann.html page P MERRY/CHRISTMAS/TO ALL");
  EXPECT_EQ(asked[1], "ann.mp4 video V MERRY/CHRISTMAS/TO ALL");
  // The two outputs of one row are judged apart: only the video was answered as present, so the
  // page is still to be made.
  EXPECT_FALSE(plans[0].outputs[0].upToDate);
  EXPECT_TRUE(plans[0].outputs[1].upToDate);
}

TEST(GreetingsManifest, KeepsAnyTextWholeAndMatchesOnlyTheSameEntry) {
  const ManifestEntry odd{"a \"b\", c\r\nd.html", "MERRY/X/", "page 1", contentHash("x"), {}};
  GreetingsManifest m;
  m.note({"ann.html", "A//", "page 1", contentHash("old"), {}});
  m.note({"ann.html", "A//", "page 1", contentHash("new"), {}});
  m.note(odd);
  GreetingsManifest back;
  back.read(m.text());
  EXPECT_TRUE(back.holds(odd));
  EXPECT_TRUE(back.holds({"ann.html", "A//", "page 1", contentHash("new"), {}}));
  EXPECT_FALSE(back.holds({"ann.html", "A//", "page 1", contentHash("old"), {}}));
  EXPECT_FALSE(back.holds({"ann.html", "B//", "page 1", contentHash("new"), {}}));
  EXPECT_FALSE(back.holds({"ann.html", "A//", "page 2", contentHash("new"), {}}));
  EXPECT_NE(contentHash("ab"), contentHash("ba"));
  EXPECT_THROW(back.read("output,message\nx,y\n"), ListError);

  // The size and time round trip; a manifest of an older run, without them, is still read.
  const ManifestEntry stamped{"s.html", "A//", "page 1", "h", {123, 1767225600123456789}};
  m.note(stamped);
  GreetingsManifest again;
  again.read(m.text());
  EXPECT_TRUE(again.holds(stamped));
  again.read("output,message,options,hash\r\nold.html,A//,page 1,h\r\n");
  ASSERT_EQ(again.entriesFor("old.html", "A//", "page 1").size(), 1u);
  EXPECT_EQ(again.entriesFor("old.html", "A//", "page 1")[0]->stamp, FileStamp{});
  EXPECT_TRUE(again.entriesFor("old.html", "B//", "page 1").empty());
}

// Rows refused or failed for one cause are counted together, whatever name, letter, number or
// path each names.
TEST(GreetingsResults, ReasonsOfOneKindAreCountedTogether) {
  struct Case {
    const char* reason;
    const char* kind;
  } cases[] = {
      {"the file name \"Ann\" is taken by row 2", "the file name \"…\" is taken by row N"},
      {"the message cannot hold \"@\" (line 1): only letters",
       "the message cannot hold \"…\" (line N): only letters"},
      {"cannot write /data/out/ann.mp4: No space left on device",
       "cannot write …: No space left on device"},
      {"the recorder ended on signal 9", "the recorder ended on signal N"},
      {"a quote \" left open", "a quote \" left open"},
  };
  for (const Case& c : cases) EXPECT_EQ(reasonKind(c.reason), c.kind);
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
  EXPECT_NE(page.find("refused: the file name &quot;.bad&quot; starts with a dot"),
            std::string::npos);
}

// At thousands of rows the sender must see at once how many are in each state and why, and
// reach the failed and refused rows without scrolling through the rest.
TEST(GreetingsIndex, CountsComeFirstAndTheRowsToLookAtBeforeTheRest) {
  std::string text = "file,line1,line2,line3\n";
  for (int i = 0; i < 300; ++i) text += "f" + std::to_string(i) + ",A,,\n";
  text += "x/y,A,,\nf0,A,,\n";  // refused: a path separator, a name taken
  GreetingsSettings s;
  s.shardCount = 2;
  const auto plans =
      planGreetings(readRecipientList(text), s, [](const auto&, const auto&) { return false; });
  std::vector<RowOutcome> outcomes(plans.size());
  for (std::size_t i = 0; i < plans.size(); ++i)
    outcomes[i].status = !plans[i].problem.empty() ? RowStatus::Bad
                         : !plans[i].inShard       ? RowStatus::OtherRun
                         : i == 100                ? RowStatus::Failed
                                                   : RowStatus::Made;
  outcomes[100].why = "the recorder ended on signal 9";
  const std::string page = greetingsIndexPage("list.csv", plans, outcomes, 2);
  const std::size_t counts = page.find(
      "302 rows: 149 made, 150 not made yet, 2 refused, 1 failed (150 of them for other runs "
      "of the list).");
  EXPECT_NE(counts, std::string::npos) << page.substr(0, 2000);
  for (const char* kind : {"1 failed: the recorder ended on signal N",
                           "1 refused: the file name &quot;…&quot; is taken by row N",
                           "1 refused: the file name &quot;…&quot; holds a path separator"})
    EXPECT_NE(page.find(kind), std::string::npos) << kind;
  const std::size_t look = page.find("id=\"look\""), all = page.find("id=\"all\"");
  ASSERT_NE(look, std::string::npos);
  EXPECT_LT(counts, look);
  // The three rows to look at come between the two headings, and again in the whole list.
  const std::string first = page.substr(look, all - look);
  for (const char* row : {"<td>102</td>", "<td>302</td>", "<td>303</td>"}) {
    EXPECT_NE(first.find(row), std::string::npos) << row;
    EXPECT_NE(page.find(row, all), std::string::npos) << row;
  }
  EXPECT_EQ(first.find("<td>2</td>"), std::string::npos);
}

}  // namespace
}  // namespace yulora
