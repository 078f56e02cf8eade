// A printer file (the default PRINTER.PRN) holds whole printouts only, whatever happens while
// a card is printed: a kill at any moment, a disk that fills up halfway.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/random_kills.h"
#include "support/show_test_disk.h"
#include "support/small_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::Finished;
using testing::runToEnd;
using testing::TempDir;

// A full page on a bit-image printer, then the title menu's end.
constexpr const char* kOneCard = "22213NE";
constexpr std::uintmax_t kCardBytes = 35779;

std::vector<std::string> printTo(const fs::path& disk, const fs::path& printer) {
  return {YULORA_BINARY, "--headless", "--disk",    disk.string(),
          "--keys",      kOneCard,     "--printer", printer.string()};
}

int renderedPages(const fs::path& stream, const fs::path& out) {
  const Finished r =
      runToEnd({YULORA_BINARY, "render-print", stream.string(), (out / "page.png").string()}, 2min);
  EXPECT_TRUE(r.inTime);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  int pages = 0;
  for (const auto& e : fs::directory_iterator(out)) pages += e.path().extension() == ".png";
  return pages;
}

// Fault: a card went to the file a byte a write, so a run killed while printing left part of
// a card, and every card printed after it came out garbled.
TEST(PrinterFile, RunsKilledAtAnyMomentLeaveOnlyWholeCardsThatAllRender) {
  TempDir disk, out;
  testing::writeTestPictures(disk.path());
  const fs::path printer = out / "PRINTER.PRN";
  // How long a run that prints takes here: the kills fall anywhere in it.
  const auto span = testing::timeOfOneRun(printTo(disk.path(), printer));
  ASSERT_EQ(fs::file_size(printer), kCardBytes);
  testing::killRunsAtRandom(printTo(disk.path(), printer), span, 30, [&](int kill) {
    ASSERT_EQ(fs::file_size(printer) % kCardBytes, 0u) << "after kill " << kill;
  });
  const fs::path pages = out / "pages";
  fs::create_directory(pages);
  EXPECT_EQ(renderedPages(printer, pages), static_cast<int>(fs::file_size(printer) / kCardBytes));
}

// Fault: a disk that filled up during a card kept the part that fitted, and said nothing.
TEST(PrinterFile, ACardThatDoesNotFitIsTakenOutAgainAndIsAPrinterError) {
  TempDir disk;
  testing::writeTestPictures(disk.path());
  testing::SmallDisk out;
  if (!out.mounted()) GTEST_SKIP() << out.why();
  const fs::path printer = out / "PRINTER.PRN";
  const Finished first = runToEnd(printTo(disk.path(), printer), 1min);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // Room for about half a card.
  std::ofstream(out / ".room") << std::string(kCardBytes / 2, 'x');
  out.fill();
  fs::remove(out / ".room");

  const Finished r = runToEnd(printTo(disk.path(), printer), 1min);
  ASSERT_TRUE(r.inTime);
  EXPECT_EQ(r.exitCode, 0) << r.output;  // the printer error screen; the show goes on
  EXPECT_NE(r.standardError.find("No space left on device"), std::string::npos) << r.output;
  EXPECT_EQ(r.standardError.find("card 2 printed"), std::string::npos) << r.output;
  EXPECT_EQ(fs::file_size(printer), kCardBytes);
}

}  // namespace
}  // namespace yulora
