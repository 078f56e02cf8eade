/*
 * Prints screens through the program's own print job into a PDF and checks the file from outside.
 * The expected page is drawn from a separately modelled printer stream and compared pixel by pixel
 * with a raster of the PDF page. The failure tests look for the CHECK PRINTER message on the
 * screen and for what remains on the disk.
 */
#include "host/print/pdf_printer.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/drive_folder.h"
#include "host/headless_backend.h"
#include "machine/machine.h"
#include "paper/print_render.h"
#include "printing/print_model.h"
#include "printing/printer_output.h"
#include "show/show_state.h"
#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "support/test_machine.h"

namespace yulora {
namespace {

// How many picture pixels of the page differ between poppler's raster of the PDF page and
// the picture render-print draws of the stream (at its 360 dots an inch).
long differingPixels(const testing::GreyImage& raster, const std::string& stream) {
  const IndexedImage want = paperImage(renderPrintStream(stream, recognisePrinterFamily(stream)));
  // A size mismatch gives -1, which no count of pixels can be, so a comparison with 0 fails
  // instead of reading outside a picture.
  if (raster.width != want.width || raster.height != want.height) return -1;
  long differ = 0;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      differ +=
          raster.dark(x, y) != (want.pixels[static_cast<std::size_t>(y) * want.width + x] == 1);
  return differ;
}

// Sets every pixel from its coordinates; the patterns passed in must give colours 0 to 3.
void fill(ScreenMemory& s, const std::function<int(int, int)>& colour) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) s.setPixel(x, y, colour(x, y));
}

// A machine printing into a PDF; each printout's stream is kept to check the page against.
struct PdfRig {
  // The PDF lies in the folder that also serves as the machine's disk. The machine is built on the
  // backend and the state on the machine, so the members are declared in that order and destroyed
  // in reverse.
  PdfRig() {
    MachineSetup setup;
    setup.disk = driveFolder(dir.path());
    setup.printer = std::make_shared<PdfPrinter>(pdf());
    machine = std::make_unique<Machine>(setup, backend);
    state = std::make_unique<ShowState>(*machine);
  }
  std::filesystem::path pdf() const { return dir / "cards.pdf"; }

  // Prints the screen; gives the bytes the printer was sent.
  std::string print(int choice, int kind) {
    state->print.PrinterChoice = static_cast<std::int16_t>(choice);
    state->print.PrintKind = static_cast<std::int16_t>(kind);
    const ScreenMemory& s = machine->screen();
    // Modelled before the job runs, because a failed job writes its message onto the same screen.
    // Choice 1 is the Okidata, whose model takes no kind; other choices use the bit-image model.
    const std::string stream =
        choice == 1 ? testing::modelOkidataJob(s) : testing::modelBitImageJob(s, kind);
    PrintScreenJob(*machine, state->print, state->DelayCorrection);
    return stream;
  }

  bool showsCheckPrinter() const {
    return testing::showsText(machine->screen(), 24, 1, "     CHECK PRINTER     ");
  }

  testing::TempDir dir;
  HeadlessBackend backend;
  std::unique_ptr<Machine> machine;
  std::unique_ptr<ShowState> state;
};

TEST(PdfPrinter, EveryPrintoutAddsALetterPageDrawnAsThePrinterWouldPrintIt) {
  PdfRig rig;
  struct Job {
    int choice, kind;
    std::function<int(int, int)> colour;
  } jobs[] = {
      {2, 1, [](int x, int y) { return (x / 7 + y / 5) % 4; }},
      {1, 1, [](int x, int y) { return (x * y / 13) % 4; }},
      {2, 2, [](int x, int y) { return x < 160 && y < 100 ? (x ^ y) % 4 : 0; }},
  };
  std::vector<std::string> streams;
  for (const auto& job : jobs) {
    fill(rig.machine->screen(), job.colour);
    streams.push_back(rig.print(job.choice, job.kind));
    EXPECT_FALSE(rig.showsCheckPrinter());
    // The file is read after each job, so it has to be a complete PDF every time and not just at
    // the end. 612 x 792 points at 72 an inch is 8.5 x 11 inches.
    const testing::PdfInfo info = testing::pdfInfo(rig.pdf());
    EXPECT_EQ(info.pages, static_cast<int>(streams.size()));
    EXPECT_EQ(info.width, 612);
    EXPECT_EQ(info.height, 792);
  }
  // Pages are compared once all the jobs are done, which also shows that adding a page leaves the
  // earlier ones as they were.
  for (std::size_t page = 0; page < streams.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const testing::GreyImage raster =
        testing::rasterisePage(rig.pdf(), static_cast<int>(page) + 1, kPictureDotsPerInch);
    EXPECT_EQ(differingPixels(raster, streams[page]), 0);
  }
}

TEST(PdfPrinter, AWriteThatFailsKeepsTheEarlierPdfAndLosesOnlyThatPage) {
  PdfRig rig;
  fill(rig.machine->screen(), [](int x, int y) { return (x + y) % 4; });
  const std::string first = rig.print(2, 1);
  const std::string before = rig.dir.read("cards.pdf");
  ASSERT_EQ(testing::pdfInfo(rig.pdf()).pages, 1);
  {
    // The limit lies 100 bytes above the one-page file and holds only within this block, so the
    // third printout can be written again.
    testing::FileSizeLimit limit(before.size() + 100);  // the two-page file does not fit
    rig.print(1, 1);
  }
  EXPECT_TRUE(rig.showsCheckPrinter());
  // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two PDFs.
  EXPECT_TRUE(rig.dir.read("cards.pdf") == before);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(rig.dir.path()))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"cards.pdf"}) << "no temporary file is left behind";

  // Removes the picture and the CHECK PRINTER text, so the next page is drawn from a fresh screen.
  rig.machine->clearScreen();
  const std::string third = rig.print(2, 2);
  // Two pages after three jobs: the failed page is dropped, not held back and added later. Page 2
  // is therefore the third printout.
  EXPECT_EQ(testing::pdfInfo(rig.pdf()).pages, 2);
  EXPECT_EQ(differingPixels(testing::rasterisePage(rig.pdf(), 1, kPictureDotsPerInch), first), 0);
  EXPECT_EQ(differingPixels(testing::rasterisePage(rig.pdf(), 2, kPictureDotsPerInch), third), 0);
}

TEST(PdfPrinter, AFolderThatCannotTakeTheFileIsAPrinterError) {
  testing::TempDir dir;
  HeadlessBackend backend;
  MachineSetup setup;
  // The parent folder does not exist, so the file cannot be created there.
  setup.printer = std::make_shared<PdfPrinter>(dir / "no-such-folder" / "cards.pdf");
  Machine m(setup, backend);
  ShowState s(m);
  s.print.PrinterChoice = 2;
  s.print.PrintKind = 1;
  PrintScreenJob(m, s.print, s.DelayCorrection);
  EXPECT_TRUE(testing::showsText(m.screen(), 24, 1, "     CHECK PRINTER     "));
  // The printer must not make the missing folder itself.
  EXPECT_FALSE(std::filesystem::exists(dir / "no-such-folder"));
}

}  // namespace
}  // namespace yulora
