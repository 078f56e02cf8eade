// `yulora record OUT.gif`: the mail's preview. Each of its pictures is the show's screen at
// that moment, in its own four colours, every pixel two wide and two or three tall; it loops,
// and the default length stays small enough for a mail.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/child_process.h"
#include "support/test_machine.h"
#include "support/program_paths.h"

namespace yulora {
namespace {

namespace fs = std::filesystem;

using testing::kBinary;
using testing::kProgramDisk;

testing::Finished run(const std::vector<std::string>& argv) {
  return testing::runToEnd(argv, std::chrono::minutes(2));
}

testing::Finished yulora(std::vector<std::string> args) {
  args.insert(args.begin(), {kBinary.string(), "--disk", kProgramDisk.string()});
  return run(args);
}

// The pictures as RGB, one after another, w x h each, at ten a second.
std::string decoded(const testing::TempDir& tmp, const std::string& input, const std::string& name,
                    bool sequence) {
  const fs::path raw = tmp / (name + ".rgb");
  std::vector<std::string> argv = {"ffmpeg", "-v", "error"};
  if (sequence) argv.insert(argv.end(), {"-framerate", "10", "-start_number", "0"});
  argv.insert(argv.end(),
              {"-i", input, "-vf", "fps=10", "-f", "rawvideo", "-pix_fmt", "rgb24", raw.string()});
  const auto f = run(argv);
  EXPECT_EQ(f.exitCode, 0) << f.output;
  return tmp.read(name + ".rgb");
}

TEST(GifPreview, EachPictureIsTheScreenOfItsMomentInItsOwnColoursAndCrisp) {
  testing::TempDir tmp;
  const fs::path gif = tmp / "preview.gif", frames = tmp / "frames";
  const auto made = yulora({"record", gif.string(), "--seconds", "3"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The same run as the screen's own frames: a greeting without a message.
  const auto screens =
      yulora({"record", "--frames", frames.string(), "--fps", "10", "--message", "//"});
  ASSERT_EQ(screens.exitCode, 0) << screens.output;

  const std::string big = decoded(tmp, gif.string(), "gif", false);
  const std::string small = decoded(tmp, (frames / "%06d.png").string(), "frames", true);
  constexpr std::size_t kBig = 640 * 480 * 3, kSmall = 320 * 200 * 3;
  ASSERT_EQ(big.size() % kBig, 0u);
  const std::size_t pictures = big.size() / kBig;
  EXPECT_EQ(pictures, 30u) << "three seconds at ten a second";
  ASSERT_GE(small.size() / kSmall, pictures);
  // The first picture is the title picture, what a mail that shows only one shows.
  std::size_t wrong = 0, firstWrong = 0;
  for (std::size_t k = 1; k < pictures; ++k)
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t at = k * kBig + (y * 640 + x) * 3;
        const std::size_t from = k * kSmall + ((y * 200 / 480) * 320 + x / 2) * 3;
        if (big.compare(at, 3, small, from, 3) != 0 && wrong++ == 0) firstWrong = at;
      }
  EXPECT_EQ(wrong, 0u) << "first at picture " << firstWrong / kBig;
  // Nothing stands still in the show's first seconds: the snow falls.
  EXPECT_NE(big.compare(0, kBig, big, (pictures - 1) * kBig, kBig), 0);
}

TEST(GifPreview, TheDefaultLengthLoopsAndFitsInAMail) {
  testing::TempDir tmp;
  const fs::path gif = tmp / "preview.gif";
  const auto made = yulora({"record", gif.string()});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string bytes = tmp.read("preview.gif");
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  // The application extension that has the picture played again and again (0: forever).
  EXPECT_NE(bytes.find(std::string("NETSCAPE2.0\x03\x01\x00\x00", 16)), std::string::npos);
  EXPECT_LE(bytes.size(), 400'000u);
  const auto probe =
      run({"ffprobe", "-v", "error", "-show_entries", "stream=width,height:format=duration", "-of",
           "default=nw=1", gif.string()});
  EXPECT_EQ(probe.standardOutput, "width=640\nheight=480\nduration=20.000000\n");
}

TEST(GifPreview, SecondsAreForAPreviewOnly) {
  testing::TempDir tmp;
  const auto r = yulora({"record", (tmp / "show.mp4").string(), "--seconds", "5"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.standardError.find("--seconds is for a GIF preview"), std::string::npos)
      << r.standardError;
  EXPECT_FALSE(fs::exists(tmp / "show.mp4"));
}

}  // namespace
}  // namespace yulora
