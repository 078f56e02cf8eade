#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/child_process.h"
#include "support/cups_server.h"
#include "support/pdf_tools.h"
#include "support/show_test_disk.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// Card walks from the title menu: greeting menu, card, printer, page, and back at the title.
constexpr const char* kGiftsOnOther = "22213N";    // full page on a bit-image printer
constexpr const char* kGiftsOnOkidata = "22113N";  // the same page on the Okidata 92

struct WalkResult {
  int exitCode;
  std::string errors;  // what the program wrote to stderr
};

// Runs the built program headless on a disk of test pictures, walking the menus with the keys
// and ending at the title menu with "E".
WalkResult runWalk(const testing::TempDir& disk, const std::string& keys, const std::string& extra,
                   const std::string& environment = "") {
  const std::string cmd = environment + " " + YULORA_BINARY + " --headless --disk " +
                          disk.path().string() + " --keys '" + keys + "E' " + extra;
  const testing::Finished f =
      testing::runToEnd(testing::shellCommand(cmd), std::chrono::minutes(2));
  return {f.exitCode, f.standardError};
}

struct WalkDisk {
  WalkDisk() { testing::writeTestPictures(disk.path()); }
  testing::TempDir disk;
};

TEST(PrinterTargets, AWalkToTwoCardsLeavesATwoPageLetterPdf) {
  WalkDisk d;
  const WalkResult run = runWalk(d.disk, std::string(kGiftsOnOther) + kGiftsOnOkidata,
                                 "--printer " + (d.disk / "cards.pdf").string());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const testing::PdfInfo info = testing::pdfInfo(d.disk / "cards.pdf");
  EXPECT_EQ(info.pages, 2);
  EXPECT_EQ(info.width, 612);
  EXPECT_EQ(info.height, 792);
}

TEST(PrinterTargets, PrinterBytesAreOnlyForAPrintQueue) {
  WalkDisk d;
  const WalkResult run =
      runWalk(d.disk, "", "--printer-raw --printer " + (d.disk / "LPT1").string());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("--printer-raw"), std::string::npos) << run.errors;
}

// The print service of the test: a queue that prints and one that takes no jobs.
class PrintQueue : public ::testing::Test {
 protected:
  PrintQueue() : cups_({{"TESTQUEUE", true}, {"CLOSED", false}}) {}
  void SetUp() override { ASSERT_TRUE(cups_.running()) << cups_.failure(); }
  std::string environment() const { return "CUPS_SERVER=" + cups_.socket(); }

  testing::CupsServer cups_;
  WalkDisk d_;
};

TEST_F(PrintQueue, ACardArrivesAsALetterPdfPage) {
  const WalkResult run = runWalk(d_.disk, kGiftsOnOther, "--printer lp:TESTQUEUE", environment());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.errors, "yulora: card 1 printed to lp:TESTQUEUE\n");
  const auto jobs = cups_.jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  d_.disk.write("job.pdf", jobs[0]);
  const testing::PdfInfo info = testing::pdfInfo(d_.disk / "job.pdf");
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.width, 612);
  EXPECT_EQ(info.height, 792);
}

TEST_F(PrintQueue, PrinterBytesArriveExactlyAsTheDotMatrixPrinterTakesThem) {
  const std::string walk = std::string(kGiftsOnOther) + kGiftsOnOkidata;
  const WalkResult run =
      runWalk(d_.disk, walk, "--printer lp:TESTQUEUE --printer-raw", environment());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const auto jobs = cups_.jobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].size(), 35'779u);
  EXPECT_EQ(jobs[1].size(), 35'466u);
  // The same walk to a printer file gives the same bytes.
  ASSERT_EQ(runWalk(d_.disk, walk, "--printer " + (d_.disk / "LPT1").string()).exitCode, 0);
  EXPECT_TRUE(jobs[0] + jobs[1] == d_.disk.read("LPT1"));
}

// The printer error of the print job: the beep (800 Hz) is queued, the reason goes to stderr,
// and the program goes on to the title menu, where "E" ends it.
TEST_F(PrintQueue, NoServiceOrARefusedJobIsCheckPrinterAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    const char* printer;
    bool stopService;
    const char* reason;
  } cases[] = {
      {"refused", "lp:CLOSED", false, "refused"},
      {"no such queue", "lp:NOSUCHQUEUE", false, "no such queue"},
      {"service stopped", "lp:TESTQUEUE", true, "cannot reach the print service"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stopService) cups_.stop();
    const std::string log = (d_.disk / "sound.log").string();
    const WalkResult run =
        runWalk(d_.disk, kGiftsOnOther,
                std::string("--printer ") + c.printer + " --sound-log " + log, environment());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    EXPECT_NE(d_.disk.read("sound.log").find(" 800 128\n"), std::string::npos);
  }
  EXPECT_TRUE(cups_.jobs(0).empty());
}

}  // namespace
}  // namespace yulora
