// The progress of a long list: on a terminal the bar's "failed" counts the rows refused for
// what the list says as well as those that failed, as the run's last line does; in a log every
// line says when it was written.
#include "greeting_list/row_progress.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>

namespace yulora {
namespace {

std::string drained(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, buf + n);
  return text;
}

TEST(RowProgress, TheBarCountsRefusedRowsAmongTheFailed) {
  int controller = -1, terminal = -1;
  ASSERT_EQ(::openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::FILE* out = ::fdopen(terminal, "w");
  ASSERT_NE(out, nullptr);
  {
    RowProgress progress(4, 3, out);
    progress.rowDone("row 2: made", false);
    progress.rowDone("row 3: failed", true);
    progress.finish();
  }
  std::fclose(out);
  const std::string shown = drained(controller);
  ::close(controller);
  EXPECT_NE(shown.find("0/4 rows  3 failed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("2/4 rows  4 failed"), std::string::npos) << shown;
}

TEST(RowProgress, ALogLineSaysWhenItWasWritten) {
  std::FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  RowProgress progress(2, 1, log);
  progress.rowDone("list.csv row 2 (ann): made", false);
  progress.say("yulora greetings: list.csv row 3: refused", log);
  progress.finish();
  std::rewind(log);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), log));
  std::fclose(log);
  const std::regex line(
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[1/2\] list\.csv row 2 \(ann\): made\n)"
      R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d yulora greetings: list\.csv row 3: refused\n)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

}  // namespace
}  // namespace yulora
