// The greeting as a web page, opened in headless Chromium from a file:// URL: it must play the
// same screens and sounds as the headless run of the same greeting disk, ask the network for
// nothing, and show the show in real time.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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
const std::string kMessage = "MERRY/CHRISTMAS/TO ALL";

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A greeting disk with the message, made by hand: the program disk's pictures without the
// program disk's mark, and the NAME.DAT the typing screen writes for that message.
void makeGreetingDisk(const fs::path& dir) {
  fs::create_directories(dir);
  for (const auto& f : fs::directory_iterator(kProgramDisk))
    if (f.path().filename() != "X10C.HSL" && f.path().extension() == ".HSL")
      fs::copy_file(f.path(), dir / f.path().filename());
  std::string name = "\"MERRY\",\"CHRISTMAS\",\"TO ALL\"\r\n\x1a";
  name.resize(128, '\0');
  std::ofstream(dir / "NAME.DAT", std::ios::binary) << name;
}

// What the native headless run leaves: "label hash" for each marked screen, and the sound log.
struct HeadlessRun {
  std::vector<std::string> marks;
  std::vector<std::string> sounds;
  std::map<std::string, std::string> screens;  // label -> screen memory
};

HeadlessRun runHeadless(const testing::TempDir& tmp, const fs::path& disk) {
  const fs::path dumps = tmp / "dumps";
  EXPECT_EQ(testing::runShell(kBinary.string() + " --headless --disk " + disk.string() +
                              " --dump-screens " + dumps.string() + " --sound-log " +
                              (tmp / "native.log").string() + " >/dev/null 2>&1"),
            0);
  HeadlessRun r;
  std::vector<fs::path> bins;
  for (const auto& f : fs::directory_iterator(dumps))
    if (f.path().extension() == ".bin") bins.push_back(f.path());
  std::sort(bins.begin(), bins.end());
  for (const fs::path& b : bins) {
    const std::string stem = b.stem().string();  // NNNN-label
    const std::string label = stem.substr(stem.find('-') + 1);
    const std::string screen = slurp(b);
    r.marks.push_back(label + " " + fnv(screen));
    r.screens.emplace(label, screen);
  }
  r.sounds = lines(slurp(tmp / "native.log"));
  return r;
}

struct PageRun {
  int exitCode = -1;
  std::string report;
  std::vector<std::string> requests;
  std::vector<std::string> console;
};

// how: the driver's options, then the part of the URL after the file's name, if any.
PageRun openPage(const fs::path& page, const fs::path& out, const std::string& how,
                 const std::string& fragment = "") {
  PageRun r;
  r.exitCode = testing::runShell("/usr/bin/python3 " + kDriver.string() + " 'file://" +
                                 page.string() + fragment + "' " + out.string() + " " + how);
  r.report = slurp(out / "report.json");
  for (const std::string& url : lines(slurp(out / "requests.txt")))
    // The page itself and the pictures it holds are no request of the network.
    if (url.rfind("file://" + page.string(), 0) != 0 && url.rfind("data:", 0) != 0)
      r.requests.push_back(url);
  // The page opens its sound card before the first tap, as browsers ask (it opens slowly);
  // Chromium notes that it stays silent until then.
  for (const std::string& line : lines(slurp(out / "console.txt")))
    if (line.find("AudioContext was not allowed to start") == std::string::npos)
      r.console.push_back(line);
  return r;
}

// The test tool's hooks: the page runs on the machine clock and reports into itself.
const std::string kMachineClock = " --hooks '{\"clock\":\"machine\"}'";

// The hooks with keys typed for the user, in --keys' own notation.
std::string machineClockWithKeys(const std::string& keys) {
  std::string json;
  for (char c : keys) json += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return " --hooks '{\"clock\":\"machine\",\"keys\":\"" + json + "\"}'";
}

std::string makePage(const std::string& args) {
  return kBinary.string() + " create-disk --disk " + kProgramDisk.string() + " --web-build " +
         kWebBuild.string() + " --web " + args;
}

TEST(WebPage, GreetingPlaysTheSameScreensAndSoundsAsTheHeadlessRun) {
  testing::TempDir tmp;
  const fs::path page = tmp / "greeting.html";
  ASSERT_EQ(testing::runShell(makePage(page.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  // Small enough to send as an attachment anywhere, and to open at once on a phone.
  EXPECT_LE(fs::file_size(page), 250'000u);
  // A link's preview says what it is and keeps the message for the show; a page that is not
  // hosted names no picture for it (a preview fetches no data: address).
  const std::string html = slurp(page);
  EXPECT_NE(html.find("<title>A holiday greeting for you</title>"), std::string::npos);
  EXPECT_NE(html.find("<meta property=\"og:title\""), std::string::npos);
  EXPECT_EQ(html.find("og:image"), std::string::npos);
  EXPECT_EQ(html.find("CHRISTMAS"), std::string::npos);
  EXPECT_EQ(html.find("://"), std::string::npos) << "a remote reference";

  makeGreetingDisk(tmp / "disk");
  const HeadlessRun native = runHeadless(tmp, tmp / "disk");
  ASSERT_EQ(native.marks.size(), 14u);

  // In Chromium, in Firefox ESR, and in a browser without DecompressionStream (Safari before
  // 16.4), which unpacks the page as pictures.
  for (const char* browser :
       {"", " --browser firefox", " --before 'delete window.DecompressionStream'"}) {
    SCOPED_TRACE(browser);
    const fs::path out = tmp / "web";
    fs::remove_all(out);
    const PageRun web =
        openPage(page, out, "--wait-report --timeout 120" + kMachineClock + browser);
    ASSERT_EQ(web.exitCode, 0);
    EXPECT_NE(web.report.find("\"code\":0"), std::string::npos) << web.report.substr(0, 300);
    EXPECT_EQ(jsonStrings(web.report, "marks"), native.marks);
    const auto sounds = jsonStrings(web.report, "sounds");
    EXPECT_EQ(sounds.size(), native.sounds.size());
    EXPECT_TRUE(sounds == native.sounds) << "the sound schedules differ";
    EXPECT_TRUE(web.requests.empty()) << web.requests.front();
    EXPECT_TRUE(web.console.empty()) << web.console.front();
  }
}

// Only the page's own scripts run, each named by its hash, and the program compiled from its
// own bytes: no code made at run time, no script put in by anything else, no other address
// for the page's links or forms.
TEST(WebPage, ThePolicyLetsOnlyThePagesOwnScriptsRun) {
  testing::TempDir tmp;
  const fs::path page = tmp / "greeting.html";
  ASSERT_EQ(testing::runShell(makePage(page.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  const std::string html = slurp(page);
  const std::string start = "http-equiv=\"Content-Security-Policy\" content=\"";
  const std::size_t at = html.find(start);
  ASSERT_NE(at, std::string::npos);
  const std::string policy =
      html.substr(at + start.size(), html.find('"', at + start.size()) - at - start.size());
  for (const char* directive : {"default-src 'none';", "base-uri 'none';", "form-action 'none'",
                                "'wasm-unsafe-eval';", "script-src 'sha256-"})
    EXPECT_NE(policy.find(directive), std::string::npos) << directive << " in " << policy;
  for (const char* loose : {"unsafe-inline", "'unsafe-eval'", "*", "http", "self"})
    EXPECT_EQ(policy.find(loose), std::string::npos) << loose << " in " << policy;

  // Code from a string, a script put in, a handler in an attribute: each refused, as the
  // browser reports.
  const std::string tries =
      "window.refused = []; document.addEventListener(\"securitypolicyviolation\","
      " e => window.refused.push(e.violatedDirective)); setTimeout(\"window.ran = 1\", 0);"
      " const s = document.createElement(\"script\"); s.textContent = \"window.ran = 2\";"
      " document.body.appendChild(s); const b = document.createElement(\"button\");"
      " b.setAttribute(\"onclick\", \"window.ran = 3\"); document.body.appendChild(b); b.click();";
  const PageRun web =
      openPage(page, tmp / "web",
               "--timeout 60 --step 'until:yuloraPage.report.startedUpMs !== undefined' --step "
               "'eval:x:(() => {" +
                   tries +
                   " })()' --step 'until:window.refused.length >= 3' "
                   "--step 'eval:tried:[window.ran === undefined, window.refused.sort()]'");
  ASSERT_EQ(web.exitCode, 0);
  // The program started up, so its script ran; nothing the test tried did.
  EXPECT_EQ(slurp(tmp / "web" / "tried.txt"),
            "[true, [\"script-src\", \"script-src-attr\", \"script-src-elem\"]]\n");
  EXPECT_TRUE(web.requests.empty()) << web.requests.front();
}

// The screenshot as RGB rows.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* at(int x, int y) const { return &rgb[3 * (y * width + x)]; }
};

Picture readPng(const fs::path& file) {
  Picture p;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

int colourAt(const std::string& screen, int x, int y) {
  const auto b = static_cast<unsigned char>(screen[(y % 2) * 8192 + (y / 2) * 80 + x / 4]);
  return (b >> (6 - 2 * (x % 4))) & 3;
}

// Also when the page could not run for a while, as on a busy phone: the show picks up where
// it was and goes on.
TEST(WebPage, InRealTimeTheCanvasShowsTheShowAfterATap) {
  testing::TempDir tmp;
  const fs::path page = tmp / "greeting.html";
  ASSERT_EQ(testing::runShell(makePage(page.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  makeGreetingDisk(tmp / "disk");
  const HeadlessRun native = runHeadless(tmp, tmp / "disk");

  // 640 x 480: each screen pixel 2 wide and 2.4 tall, the old monitor's shape.
  const PageRun web = openPage(
      page, tmp / "web",
      "--step 'until:yuloraPage.report.startedUpMs !== undefined' --step wait:0.5 "
      "--screenshot 6 --stall 1.5 --width 640 --height 480 --eval 'JSON.stringify(["
      "document.getElementById(\"cover\").hidden, document.getElementById(\"again\").hidden,"
      "yuloraPage.report.timing.firstPictureMs, yuloraPage.report.timing.firstSoundMs,"
      "yuloraPage.report.timing.firstPictureDueMs, yuloraPage.report.timing.firstSoundDueMs])'");
  ASSERT_EQ(web.exitCode, 0);
  int picture = -1, sound = -1, pictureDue = -1, soundDue = -1;
  EXPECT_EQ(std::sscanf(slurp(tmp / "web" / "eval.txt").c_str(), "[true,true,%d,%d,%d,%d]",
                        &picture, &sound, &pictureDue, &soundDue),
            4)
      << "the show ended early: " << slurp(tmp / "web" / "eval.txt");
  // The program started up while the cover was shown (start-up's measurements stand for 9 s
  // of the machine's time), and the tap comes as a person's does, once the cover is up: it
  // only starts the sound card and the show. The show's first moments are made at once, and
  // the first picture waits for the first note as the browser says it is heard.
  EXPECT_GE(picture, 0);
  EXPECT_LE(picture, 500);
  EXPECT_GE(sound, 0);
  EXPECT_LE(sound, 500);
  // Fault: the first picture came 0.24 s before the first note on a busy computer. The page
  // times it by how late its sound is heard, which a busy browser tells only once its card has
  // started; a picture painted before that word went up without it. The page holds its
  // pictures to its word on the sound; when the browser then runs the painting is the
  // browser's. The first note comes a frame after the first picture.
  EXPECT_GE(picture, pictureDue);
  EXPECT_LE(std::abs(pictureDue - soundDue), 40) << pictureDue << " ms against " << soundDue;
  const Picture shot = readPng(tmp / "web" / "screen.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  const std::uint8_t palette[4][3] = {
      {0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0xFF}};
  const auto shows = [&](const std::string& screen, int x, int y) {
    const std::uint8_t* px = shot.at(x * 2 + 1, static_cast<int>((y + 0.5) * 2.4));
    const int c = colourAt(screen, x, y);
    return px[0] == palette[c][0] && px[1] == palette[c][1] && px[2] == palette[c][2];
  };
  // The frame the first picture draws stays through the snow scene: sampled along the top and
  // left edges.
  int edge = 0, edgeShown = 0;
  for (int i = 0; i < 320; i += 7)
    for (const auto& [x, y] : {std::pair{i, 3}, std::pair{3, i * 200 / 320}}) {
      ++edge;
      edgeShown += shows(native.screens.at("step01"), x, y);
    }
  EXPECT_GE(edgeShown, edge * 95 / 100) << edgeShown << " of " << edge;
  // Inside the frame, black on the cover, the snow scene is coming in: what is lit there
  // is mostly the scene's own picture (falling snow makes the rest).
  int lit = 0, scene = 0;
  for (int y = 12; y < 188; y += 3)
    for (int x = 16; x < 304; x += 3) {
      const std::uint8_t* px = shot.at(x * 2 + 1, static_cast<int>((y + 0.5) * 2.4));
      if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
      ++lit;
      scene += shows(native.screens.at("step03"), x, y);
    }
  EXPECT_GE(lit, 20);
  EXPECT_GE(scene, lit / 2) << scene << " of " << lit;
  EXPECT_TRUE(web.requests.empty()) << web.requests.front();
  EXPECT_TRUE(web.console.empty()) << web.console.front();
}

std::string base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// A recipient whose browser cannot play the page still sees the title picture (an image, not
// the program's painting) and words saying what to do, not a tap that does nothing.
TEST(WebPage, ABrowserThatCannotPlaySaysSoOnTheCover) {
  testing::TempDir tmp;
  const fs::path page = tmp / "greeting.html";
  ASSERT_EQ(testing::runShell(makePage(page.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  struct Case {
    const char* what;
    std::string how;
    const char* says;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"scripts off", "--no-script --step 'until:document.readyState === \"complete\"'",
       "Turn JavaScript on", 0},
      {"no WebAssembly",
       "--before 'delete window.WebAssembly' --step 'until:!!document.getElementById(\"still\")'",
       "cannot play", 1},
      {"WebAssembly refused",
       "--before 'WebAssembly.compile = () => Promise.reject(new Error(\"refused\"))' "
       "--step 'until:!!document.getElementById(\"still\")'",
       "cannot play", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = tmp / "web";
    fs::remove_all(out);
    const PageRun web = openPage(
        page, out,
        "--timeout 60 --width 640 --height 480 " + c.how +
            " --step press:cover --step shot:cover --step 'eval:state:[document.getElementById("
            "\"cover\").hidden, getComputedStyle(document.getElementById(\"tap\")).display,"
            "document.getElementById(\"still\").textContent]'");
    ASSERT_EQ(web.exitCode, 0);
    const std::string state = slurp(out / "state.txt");
    EXPECT_EQ(state.rfind("[false, \"none\", \"", 0), 0u) << state;
    EXPECT_NE(state.find(c.says), std::string::npos) << state;
    // The title picture fills the view: its frame and lights, the screen's own colours.
    const Picture shot = readPng(out / "cover.png");
    ASSERT_EQ(shot.width, 640);
    int lit = 0;
    for (int y = 0; y < 300; y += 2)
      for (int x = 0; x < 640; x += 2) {
        const std::uint8_t* px = shot.at(x, y);
        lit += (px[0] == 0xFF && px[1] == 0x55 && px[2] == 0x55) ||
               (px[0] == 0x55 && px[1] == 0xFF && px[2] == 0xFF);
      }
    EXPECT_GT(lit, 2000);
    EXPECT_TRUE(web.requests.empty()) << web.requests.front();
    EXPECT_EQ(web.console.size(), c.warnings);
  }
}

// The whole program as one page, from the program disk.
bool madeProgramPage(const fs::path& page) {
  return testing::runShell(kBinary.string() + " web-program " + page.string() + " --disk " +
                           kProgramDisk.string() + " --web-build " + kWebBuild.string() +
                           " >/dev/null") == 0;
}

// A disk of the program disk's pictures alone, for a headless run to compare with.
void copyPictures(const fs::path& disk) {
  fs::create_directories(disk);
  for (const auto& f : fs::directory_iterator(kProgramDisk))
    if (f.path().extension() == ".HSL") fs::copy_file(f.path(), disk / f.path().filename());
}

// The whole program in a page, driven by keys: it types a message into a greeting disk, prints
// a card and ends at the title menu, as the headless run does; the message is kept in the
// browser and the card comes as two downloads, the printer's bytes and the paper they leave.
TEST(WebPage, WholeProgramTypesPrintsAndKeepsTheMessageInTheBrowser) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  const std::string keys = "21MERRY\\rCHRISTMAS\\rTO ALL\\r 22213NE";
  copyPictures(tmp / "disk");
  const fs::path printed = tmp / "native.prn";
  ASSERT_EQ(testing::runShell(kBinary.string() + " --headless --disk " + (tmp / "disk").string() +
                              " --printer " + printed.string() + " --dump-screens " +
                              (tmp / "dumps").string() + " --sound-log " +
                              (tmp / "native.log").string() + " --keys '" + keys + "'"),
            0);
  HeadlessRun native;
  std::vector<fs::path> bins;
  for (const auto& f : fs::directory_iterator(tmp / "dumps"))
    if (f.path().extension() == ".bin") bins.push_back(f.path());
  std::sort(bins.begin(), bins.end());
  for (const fs::path& b : bins)
    native.marks.push_back(b.stem().string().substr(5) + " " + fnv(slurp(b)));

  const fs::path downloads = tmp / "downloads";
  const PageRun web = openPage(page, tmp / "web",
                               "--wait-report --timeout 120 --expect-downloads 2 --downloads " +
                                   downloads.string() + machineClockWithKeys(keys));
  ASSERT_EQ(web.exitCode, 0);
  EXPECT_NE(web.report.find("\"code\":0"), std::string::npos) << web.report.substr(0, 300);
  EXPECT_EQ(jsonStrings(web.report, "marks"), native.marks);
  EXPECT_EQ(jsonStrings(web.report, "sounds"), lines(slurp(tmp / "native.log")));
  EXPECT_NE(web.report.find("\"saved\":\"" + base64(slurp(tmp / "disk" / "NAME.DAT")) + "\""),
            std::string::npos);
  EXPECT_EQ(slurp(downloads / "yulora-card-1.prn"), slurp(printed));
  // The paper the bytes leave: white with the card's ink on it.
  const Picture card = readPng(downloads / "yulora-card-1.png");
  ASSERT_GT(card.width, 0);
  int ink = 0;
  for (std::size_t i = 0; i < card.rgb.size(); i += 3) ink += card.rgb[i] < 128;
  EXPECT_GT(ink, card.width * 10);
  EXPECT_TRUE(web.requests.empty()) << web.requests.front();
  EXPECT_TRUE(web.console.empty()) << web.console.front();
}

// The whole program in a page on the real clock, as a person uses it: each key pressed once
// the program waits for it. The card chosen arrives as the printer's bytes and as the picture
// of its paper, the same paper the command line draws from the same bytes.
TEST(WebPage, OnTheRealClockTheCardArrivesAsThePictureOfItsPaper) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  // The title menu, the greeting menu, the printer, the kind of printout, the graphic, no
  // message: "Gifts under Tree" on the other printers.
  const std::string answers = "22213N";
  copyPictures(tmp / "disk");
  const fs::path printed = tmp / "native.prn";
  ASSERT_EQ(testing::runShell(kBinary.string() + " --headless --disk " + (tmp / "disk").string() +
                              " --printer " + printed.string() + " --keys '" + answers + "E'" +
                              " >/dev/null 2>&1"),
            0);
  ASSERT_EQ(testing::runShell(kBinary.string() + " render-print " + printed.string() + " " +
                              (tmp / "native.png").string() + " >/dev/null"),
            0);

  std::string steps = " --step press:cover";
  for (std::size_t i = 0; i < answers.size(); ++i)
    steps += " --step 'until:yuloraPage.report.keyWaits >= " + std::to_string(i + 1) +
             "' --step type:" + answers[i];
  const Picture drawn = readPng(tmp / "native.png");
  ASSERT_GT(drawn.width, 0);
  for (const char* browser : {"chromium", "firefox"}) {
    SCOPED_TRACE(browser);
    const fs::path downloads = tmp / browser;
    const PageRun web =
        openPage(page, tmp / "web",
                 "--browser " + std::string(browser) + " --timeout 120 --downloads " +
                     downloads.string() + steps + " --step downloads:2");
    ASSERT_EQ(web.exitCode, 0) << slurp(tmp / "web" / "console.txt");
    EXPECT_TRUE(slurp(downloads / "yulora-card-1.prn") == slurp(printed)) << "the bytes differ";
    const Picture card = readPng(downloads / "yulora-card-1.png");
    EXPECT_EQ(card.width, drawn.width);
    EXPECT_EQ(card.height, drawn.height);
    EXPECT_TRUE(card.rgb == drawn.rgb) << "the paper differs";
    EXPECT_TRUE(web.requests.empty()) << web.requests.front();
    EXPECT_TRUE(web.console.empty()) << web.console.front();
  }
}

// Typed on a keyboard whose layout (or dead key, or compose key) gives accented letters, the
// message is kept as the PC kept it: NAME.DAT in the browser holds their one-byte codes.
TEST(WebPage, TheKeyboardTypesAccentedLettersIntoTheMessage) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  // Each answer is typed once the program waits for it: keys typed ahead are let go.
  std::string steps = "--timeout 120 --step press:cover";
  int waits = 0;
  for (const char* typed : {"2", "1", "josé\\r", "zoë\\r", "ÅSA\\r"})
    steps += " --step 'until:yuloraPage.report.keyWaits >= " + std::to_string(++waits) +
             "' --step 'type:" + typed + "'";
  steps +=
      " --step 'until:localStorage.getItem(\"yulora NAME.DAT\") !== null'"
      " --step 'eval:saved:localStorage.getItem(\"yulora NAME.DAT\")'";
  std::string saved = "\"JOS\x90\",\"ZO\x89\",\"\x8FSA\"\r\n\x1a";
  saved.resize(128, '\0');
  for (const char* browser : {"chromium", "firefox"}) {
    SCOPED_TRACE(browser);
    const fs::path out = tmp / browser;
    const PageRun web = openPage(page, out, "--browser " + std::string(browser) + " " + steps);
    ASSERT_EQ(web.exitCode, 0) << slurp(out / "console.txt");
    EXPECT_EQ(slurp(out / "saved.txt"), "\"" + base64(saved) + "\"\n");
    EXPECT_TRUE(web.console.empty()) << web.console.front();
  }
}

// People tap and double-tap the message they were sent: it stays. Only "play again" plays
// again, on the same sound card.
TEST(WebPage, TheMessageStaysUntilPlayAgain) {
  testing::TempDir tmp;
  const fs::path page = tmp / "greeting.html";
  ASSERT_EQ(testing::runShell(makePage(page.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  makeGreetingDisk(tmp / "disk");
  const HeadlessRun native = runHeadless(tmp, tmp / "disk");
  const std::string countContexts =
      "window.contexts = 0; const Made = window.AudioContext;"
      "window.AudioContext = function (o) { window.contexts += 1; return new Made(o); };";
  const PageRun web = openPage(
      page, tmp / "web",
      "--timeout 120 --hooks '{\"clock\":\"machine\",\"tap\":true}' --before '" + countContexts +
          "' --step press:cover --step 'until:!!window.yuloraReport' --step click:320,240 "
          "--step wait:0.4 --step click:200,300 --step dblclick:320,240 --step wait:0.6 "
          "--step shot:tapped --step 'eval:ended:[document.getElementById(\"again\").hidden,"
          "window.yuloraReport.runs, window.contexts]' --step press:again "
          "--step 'until:window.yuloraReport.runs === 2' --step wait:0.5 "
          "--step 'eval:again:[window.yuloraReport.runs, window.contexts, window.yuloraReport.code,"
          "window.yuloraReport.marks.length]'");
  ASSERT_EQ(web.exitCode, 0);
  EXPECT_EQ(slurp(tmp / "web" / "ended.txt"), "[false, 1, 1]\n");
  EXPECT_EQ(slurp(tmp / "web" / "again.txt"), "[2, 1, 0, 14]\n");
  // After the taps the canvas still shows the finale's message.
  const Picture shot = readPng(tmp / "web" / "tapped.png");
  ASSERT_EQ(shot.width, 640);
  const std::string& finale = native.screens.at("step14");
  const std::uint8_t palette[4][3] = {
      {0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0x55}, {0xFF, 0xFF, 0xFF}};
  int same = 0, all = 0;
  for (int y = 60; y < 180; y += 2)
    for (int x = 20; x < 300; x += 2) {
      const std::uint8_t* px = shot.at(x * 2 + 1, static_cast<int>((y + 0.5) * 2.4));
      const int c = colourAt(finale, x, y);
      ++all;
      same += px[0] == palette[c][0] && px[1] == palette[c][1] && px[2] == palette[c][2];
    }
  EXPECT_GE(same, all * 98 / 100) << same << " of " << all;
  EXPECT_TRUE(web.console.empty()) << web.console.front();
}

// A shared link chooses the voice and the colours, nothing else: no keys, no test mode, and
// nothing of it is kept in the browser.
TEST(WebPage, ALinkCannotDriveThePage) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  const PageRun web =
      openPage(page, tmp / "web",
               "--step wait:3 --step 'eval:state:[document.getElementById(\"cover\").hidden,"
               "!!window.yuloraReport, localStorage.length]'",
               "#test&keys=21MERRY%5CrCHRISTMAS%5CrTO%20ALL%5Cr%20E&speaker=flat");
  ASSERT_EQ(web.exitCode, 0);
  EXPECT_EQ(slurp(tmp / "web" / "state.txt"), "[false, false, 0]\n");
}

// What the browser keeps could have been put there by anything: what this page did not write
// itself is left out with a note, and the program starts as with nothing kept.
TEST(WebPage, ABadKeptMessageIsLeftOut) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  struct Case {
    const char* what;
    std::string kept;  // a JavaScript expression
  };
  // Each a JavaScript expression, inside single quotes on the driver's command line.
  const Case cases[] = {
      {"not base64", R"("%%% not base64 %%%")"},
      {"far too long", R"("A".repeat(100000))"},
      {"a line the typing screen would not take", R"(btoa("\"MERRY\",\"<SCRIPT>\",\"\"\r\n\x1a"))"},
      {"a line longer than ten", R"(btoa("\"MERRY\",\"CHRISTMASES\",\"\"\r\n\x1a"))"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = tmp / "web";
    fs::remove_all(out);
    const PageRun web = openPage(page, out,
                                 "--wait-report --timeout 60" + kMachineClock +
                                     " --before 'try { localStorage.setItem(\"yulora NAME.DAT\", " +
                                     c.kept + "); } catch (e) {}'");
    ASSERT_EQ(web.exitCode, 0);
    // It ran up to the title menu, where the test's keys ran out.
    EXPECT_NE(web.report.find("\"code\":3"), std::string::npos) << web.report.substr(0, 300);
    EXPECT_EQ(jsonStrings(web.report, "marks").size(), 2u) << web.report.substr(0, 300);
    ASSERT_EQ(web.console.size(), 1u);
    EXPECT_NE(web.console[0].find("left out"), std::string::npos) << web.console[0];
  }
}

// A sender with nothing installed: the whole program in a browser saves a message with the
// greeting disk screen and hands over the greeting page it makes of it, the same page
// `yulora create-disk --web` makes for that message.
TEST(WebPage, TheWholeProgramHandsOverTheGreetingPageOfTheSavedMessage) {
  testing::TempDir tmp;
  const fs::path page = tmp / "index.html";
  ASSERT_TRUE(madeProgramPage(page));
  const fs::path downloads = tmp / "downloads";
  const PageRun sender = openPage(
      page, tmp / "sender",
      "--wait-report --timeout 120 --downloads " + downloads.string() +
          machineClockWithKeys("21MERRY\\rCHRISTMAS\\rTO ALL\\r ") +
          " --step 'until:!document.getElementById(\"ready\").hidden' --step 'eval:offer:["
          "document.getElementById(\"ready\").textContent, (() => { const p = document"
          ".getElementById(\"screen\").getBoundingClientRect(), r = document.getElementById("
          "\"ready\").getBoundingClientRect(); return r.left >= p.right || r.top >= p.bottom; "
          "})()]'"
          " --step press:send --step downloads:1");
  ASSERT_EQ(sender.exitCode, 0);
  // Said outside the picture, which keeps the program's own greeting disk screen.
  EXPECT_EQ(slurp(tmp / "sender" / "offer.txt"),
            "[\"Your greeting is ready: greeting.html plays your message in any browser. Download "
            "it and attach it to an email or a message.\\u21e9 Download greeting.html\", true]\n");
  const fs::path greeting = downloads / "greeting.html";
  ASSERT_TRUE(fs::exists(greeting));
  EXPECT_LE(fs::file_size(greeting), 600'000u);
  EXPECT_EQ(slurp(greeting).find("://"), std::string::npos) << "a remote reference";
  // The same page, to the byte, as the command line makes.
  const fs::path made = tmp / "made.html";
  ASSERT_EQ(testing::runShell(makePage(made.string() + " --message '" + kMessage + "' >/dev/null")),
            0);
  EXPECT_TRUE(slurp(greeting) == slurp(made)) << "the pages differ";

  // Played, it is the greeting: the headless run's screens and sounds, the finale's message.
  makeGreetingDisk(tmp / "disk");
  const HeadlessRun native = runHeadless(tmp, tmp / "disk");
  const PageRun web =
      openPage(greeting, tmp / "web", "--wait-report --timeout 120" + kMachineClock);
  ASSERT_EQ(web.exitCode, 0);
  EXPECT_EQ(jsonStrings(web.report, "marks"), native.marks);
  EXPECT_EQ(jsonStrings(web.report, "sounds"), native.sounds);
  EXPECT_EQ(jsonStrings(web.report, "marks").back(), "step14 " + fnv(native.screens.at("step14")));
  EXPECT_TRUE(web.requests.empty()) << web.requests.front();
  EXPECT_TRUE(sender.console.empty()) << sender.console.front();
  EXPECT_TRUE(web.console.empty()) << web.console.front();
}

TEST(WebPage, RefusesWhatCannotMakeAGreetingAndLeavesNothing) {
  testing::TempDir tmp;
  const fs::path noPicture = tmp / "no-picture";
  fs::create_directories(noPicture);
  for (const auto& f : fs::directory_iterator(kProgramDisk))
    if (f.path().filename() != "X05N.HSL") fs::copy_file(f.path(), noPicture / f.path().filename());
  fs::create_directories(tmp / "out");
  fs::create_directories(tmp / "out" / "taken.html");

  struct Case {
    const char* what;
    std::string args;
    const char* says;
    int code = 1;  // 2: a bad command line
  };
  const std::string disk = " --disk " + kProgramDisk.string();
  const std::string build = " --web-build " + kWebBuild.string();
  const auto out = [&](const char* name) { return " --web " + (tmp / name).string(); };
  const Case cases[] = {
      {"no saved message", out("out/a.html") + disk + build, "NAME.DAT"},
      {"a picture missing", out("out/b.html") + " --message A --disk " + noPicture.string() + build,
       "X05N.HSL"},
      {"a folder that does not exist", out("none/c.html") + " --message A" + disk + build,
       "cannot write"},
      {"a folder in the way", out("out/taken.html") + " --message A" + disk + build,
       "cannot write"},
      {"a message the typing screen would not take",
       out("out/d.html") + " --message 'MERRY/X@MAS'" + disk + build, "@", 2},
      {"no web build",
       out("out/e.html") + " --message A" + disk + " --web-build " + (tmp / "none").string(),
       "make web"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string err = (tmp / "err.txt").string();
    EXPECT_EQ(testing::runShell(kBinary.string() + " create-disk" + c.args + " 2>" + err), c.code);
    EXPECT_NE(slurp(err).find(c.says), std::string::npos) << slurp(err);
  }
  // Nothing half-written: the folder holds only what was there before.
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(tmp / "out")) left.push_back(f.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"taken.html"});
}

}  // namespace
}  // namespace yulora
