// The show's own art in motion: over the frames of a pass on the disk the build packed,
// nothing a moving figure crosses is left in pieces, and what the scripts leave uncovered
// stays whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/exit_codes.h"
#include "graphics/picture_file.h"
#include "show/scenes.h"
#include "show/startup.h"
#include "support/art_pass.h"

namespace yulora {
namespace {

using testing::ArtFrame;
using testing::pixelAt;

const std::map<int, std::vector<ArtFrame>>& framesByStep() {
  static const auto frames = [] {
    std::map<int, std::vector<ArtFrame>> byStep;
    testing::ArtPass pass;
    pass.play([&](const ArtFrame& f) { byStep[f.step].push_back(f); });
    return byStep;
  }();
  return frames;
}

// Sprite n of a picture file on the disk that the pass plays.
SpriteImage sprite(const std::string& file, int n) {
  const auto path = std::filesystem::path(YULORA_BINARY).parent_path() / "disk" / (file + ".HSL");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return readSpriteSet(nameSaysCompressed(path) ? expandPictureFile(bytes) : bytes).at(n - 1);
}

struct Rect {
  int x0, y0, x1, y1;  // pixels, inclusive
};

// Whether the screen shows the sprite, drawn with its top-left at pixel (sx, sy), over the
// whole of the rectangle.
bool shows(const ArtFrame& f, const SpriteImage& s, int sx, int sy, Rect r) {
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      if (pixelAt(f.screen, x, y) != s.pixels[(y - sy) * s.width + (x - sx)]) return false;
  return true;
}

bool black(const ArtFrame& f, Rect r, const std::function<bool(int, int)>& skip = nullptr) {
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      if ((!skip || !skip(x, y)) && pixelAt(f.screen, x, y) != 0) return false;
  return true;
}

// Whether the rectangle shows nothing but the stage's own depth, which changes only from
// row to row and repeats every 4 pixels: what the empty stage (X06C:1, drawn at (12, 12))
// shows in its first 4 columns.
bool bareStage(const ArtFrame& f, Rect r, const std::function<bool(int, int)>& skip = nullptr) {
  static const SpriteImage stage = sprite("X06C", 1);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x)
      if ((!skip || !skip(x, y)) &&
          pixelAt(f.screen, x, y) != stage.pixels[(y - 12) * stage.width + (x - 12) % 4])
        return false;
  return true;
}

// Whether the street's snow (rows 179-187) shows, the whole width, what the ride's legs
// carry in their trailing bytes: the snow the sleigh leaves, furrowed by its runners, the
// same along every row.
bool furrowedSnow(const ArtFrame& f) {
  static const SpriteImage legs = sprite("X08C", 2);  // drawn at row 165
  for (int y = 179; y <= 187; ++y)
    for (int x = 12; x <= 307; ++x)
      if (pixelAt(f.screen, x, y) != legs.pixels[(y - 165) * legs.width + x % 4]) return false;
  return true;
}

// The index of the n-th frame (from 0) of the step whose paced delay has the given length.
std::size_t nthWait(const std::vector<ArtFrame>& frames, int units, int n) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].units == units && n-- == 0) return i;
  ADD_FAILURE() << "no wait " << units;
  return 0;
}

// The greeting menu clears a panel over the title picture and writes its text there:
// nothing of the picture is left along the panel's right and bottom edges.
TEST(ArtInMotion, TheGreetingMenuShowsNothingOfTheTitle) {
  testing::ArtPass pass("2");
  StartUp(*pass.state);
  EXPECT_THROW(TitleScene(*pass.state), KeysRanOut);  // waiting at the greeting menu
  ArtFrame menu;
  menu.screen = pass.machine->screen().bytes();
  EXPECT_TRUE(black(menu, {307, 11, 307, 188}));
  EXPECT_TRUE(black(menu, {12, 187, 307, 188}));
}

// The snow scene: the windows light up while the snow falls on them; when the scene ends
// each lit window is as its sprite draws it but for the flakes sitting on it, with no
// hole where a flake kept the dark glass's colour.
TEST(ArtInMotion, SnowLeavesNoHolesInTheLitWindows) {
  const ArtFrame& last = framesByStep().at(3).back();
  const struct {
    int n, col, row;
  } windows[] = {{7, 23, 114}, {8, 51, 113}, {7, 23, 74}, {8, 51, 74}, {9, 37, 74}};
  for (const auto& w : windows) {
    const SpriteImage lit = sprite("X03C", w.n);
    int holes = 0;
    for (int y = 0; y < lit.height; ++y)
      for (int x = 0; x < lit.width; ++x) {
        const int shown = pixelAt(last.screen, 4 * w.col + x, w.row + y);
        holes += shown != lit.pixels[y * lit.width + x] && shown != 3;
      }
    EXPECT_EQ(holes, 0) << "window " << w.n << " at " << w.col << ", " << w.row;
  }
}

// Gifts under Tree: the three cycles change only their own corners of the room; every
// frame shows the rest of the picture as the zoom left it.
TEST(ArtInMotion, TheGiftCyclesStayInTheirCorners) {
  const auto& frames = framesByStep().at(5);
  const SpriteImage room = sprite("X04C", 1);
  const Rect cycles[] = {{52, 12, 163, 115}, {52, 114, 215, 162}, {228, 89, 291, 162}};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].units == 0) continue;
    int off = 0;
    for (int y = 12; y < 188; ++y)
      for (int x = 12; x < 308; ++x) {
        bool inCycle = false;
        for (const Rect& r : cycles)
          inCycle = inCycle || (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1);
        off += !inCycle && pixelAt(frames[i].screen, x, y) != room.pixels[(y - 12) * 296 + x - 12];
      }
    ASSERT_EQ(off, 0) << "frame " << i;
  }
}

// The snow reprise: the sleigh's team flies in the dark sky, clear of the white roof: in
// the rectangle where its two strides alternate, no row holds a run of white as long as
// the snow on a roof.
TEST(ArtInMotion, TheTeamFliesClearOfTheRoof) {
  const auto& frames = framesByStep().at(13);
  const std::size_t first = nthWait(frames, 5000, 0);
  for (std::size_t i = first; i < first + 40; ++i) {
    int longest = 0;
    for (int y = 24; y < 46; ++y)
      for (int x = 60, run = 0; x < 140; ++x) {
        run = pixelAt(frames[i].screen, x, y) == 3 ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    EXPECT_LT(longest, 30) << "frame " << i;
  }
}

// Mouse and Soldier: the toy soldier stands on the stage from the start, where his walk
// begins; the mouse flees with her cane before he sets off, so the band he marches through
// holds nothing but him and the stage's depth; and he marches 8 pixels a draw, plume and all.
TEST(ArtInMotion, TheSoldierMarchesEvenlyOverAnEmptyStage) {
  const auto& frames = framesByStep().at(7);
  const std::size_t setOff = nthWait(frames, 25000, 2);
  const SpriteImage standing = sprite("X06C", 7);
  EXPECT_TRUE(shows(frames[setOff], standing, 28, 75, {28, 75, 107, 180}));
  EXPECT_TRUE(bareStage(frames[setOff], {12, 75, 307, 180},
                        [](int x, int) { return x >= 28 && x <= 107; }));
  // The plume's left edge in the 16 draws of the first two walks (w = 7, 15, 23, 31).
  int before = -1;
  for (int k = 0; k < 16; ++k) {
    const ArtFrame& f = frames[nthWait(frames, 9000, k)];
    int plume = -1;  // the first pixel of the top rows that is not the stage behind him
    for (int x = 12; x < 308 && plume < 0; ++x)
      if (!bareStage(f, {x, 110, x, 112})) plume = x;
    ASSERT_GE(plume, 0) << "draw " << k;
    if (before >= 0) {
      EXPECT_EQ(plume - before, 8) << "draw " << k;
    }
    before = plume;
  }
}

// The carolers come on over the mouse's closing tableau: nothing of the soldier, who last
// stands at byte column 4, is left beside them.
TEST(ArtInMotion, NothingOfTheSoldierOutlastsTheScene) {
  const ArtFrame& first = framesByStep().at(9).at(0);
  EXPECT_TRUE(bareStage(first, {12, 75, 95, 180},
                        [](int x, int y) { return x >= 44 && x <= 107 && y >= 91; }));
}

// The village's first boxes clear the stage down to row 178 only: below it the boards'
// lip is dark, so until the street is drawn there no red of the boards is left at its foot.
TEST(ArtInMotion, NothingOfTheStageLingersUnderTheVillage) {
  int looked = 0;
  bool cleared = false;
  for (const ArtFrame& f : framesByStep().at(9)) {
    bool street = false;  // its snow, white along row 180
    for (int x = 12; x <= 43; ++x) street = street || pixelAt(f.screen, x, 180) == 3;
    if (street) break;
    // from when the boards are cleared at the stage's left
    cleared = cleared || black(f, {12, 150, 43, 175});
    if (!cleared) continue;
    int boards = 0;  // the boards' red
    for (int y = 176; y <= 180; ++y)
      for (int x = 12; x <= 43; ++x) boards += pixelAt(f.screen, x, y) == 2;
    EXPECT_EQ(boards, 0) << "frame " << looked;
    ++looked;
  }
  EXPECT_GT(looked, 0);
}

// The carol's notes and the black box after them leave the carolers whole, pointed hats
// and all, until the ride comes.
TEST(ArtInMotion, TheCarolersStandWholeUntilTheRide) {
  const auto& frames = framesByStep().at(9);
  const ArtFrame& beforeRide = frames.at(nthWait(frames, 20000, 1));
  const SpriteImage group = sprite("X07C", 3);
  EXPECT_TRUE(
      shows(beforeRide, group, 120, 96, {120, 96, 120 + group.width - 1, 96 + group.height - 1}));
}

// The procession: the sleigh and its reindeer are one piece in every frame that shows them
// whole, the rider sits in the sleigh, and the snow of the street outlasts the ride.
TEST(ArtInMotion, TheReindeerHoldsTogetherAndTheRiderSits) {
  const SpriteImage body = sprite("X08C", 1);  // the ride below the head, down to the hooves
  const auto& frames = framesByStep().at(9);
  const std::size_t first = nthWait(frames, 20000, 1) + 1;
  ASSERT_EQ(frames.size(), first + 64);
  for (int k = 0; k < 64; ++k) {
    const ArtFrame& f = frames[first + k];
    const int m = -50 + 2 * k;
    if (m >= 4 && m + 34 <= 76) {
      // The head's rectangle and the body's below it down to the hooves, 8-connected.
      auto inside = [&](int x, int y) {
        return (y >= 100 && y <= 129 && x >= 4 * (m + 25) && x < 4 * (m + 35)) ||
               (y >= 129 && y <= 178 && x >= 4 * m && x < 4 * m + body.width);
      };
      std::set<std::pair<int, int>> lit;
      for (int y = 100; y <= 178; ++y)
        for (int x = 4 * m; x < 4 * (m + 35); ++x)
          if (inside(x, y) && pixelAt(f.screen, x, y) != 0) lit.insert({x, y});
      std::set<std::pair<int, int>> reached{*lit.begin()};
      std::vector<std::pair<int, int>> todo{*lit.begin()};
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (lit.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
              todo.push_back({x + dx, y + dy});
      }
      EXPECT_EQ(reached.size(), lit.size()) << "the ride in pieces at m = " << m;
    }
    if (m >= 10 && m + 23 <= 76) {
      // The rider: her lowest row is 127, and the sleigh's rim lies under her there.
      int lowest = 0, onSaddle = 0, row127 = 0;
      for (int y = 77; y <= 128; ++y)
        for (int x = 4 * (m + 3); x < 4 * (m + 24); ++x)
          if (pixelAt(f.screen, x, y) != 0) lowest = y;
      for (int x = 4 * (m + 3); x < 4 * (m + 24); ++x)
        if (pixelAt(f.screen, x, 127) != 0) {
          ++row127;
          onSaddle += pixelAt(f.screen, x, 129) != 0;
        }
      EXPECT_EQ(lowest, 127) << "m = " << m;
      EXPECT_EQ(onSaddle, row127) << "the rider beside the sleigh at m = " << m;
    }
  }
  // The snow along the street outlasts the ride, furrowed by its runners.
  EXPECT_TRUE(furrowedSnow(frames.back()));
}

// The carolers ride in the sleigh only once the sleigh has passed in front of every one of
// them: from the first frame that shows them riding, the street ahead of the ride is empty.
TEST(ArtInMotion, TheCarolersAreNeverSeenTwice) {
  // They stand as the walk-in's last draw left them, sprite 3 at byte column 30; the ride's
  // body box, at column 18 when they first ride, has covered the last of them by then.
  const SpriteImage group = sprite("X07C", 3), body = sprite("X08C", 1);
  int lastCaroler = 0;
  for (int y = 0; y < group.height; ++y)
    for (int x = 0; x < group.width; ++x)
      if (group.pixels[y * group.width + x] != 0) lastCaroler = std::max(lastCaroler, 120 + x);
  EXPECT_GT(4 * 18 + body.width, lastCaroler);
  const auto& frames = framesByStep().at(9);
  const std::size_t first = nthWait(frames, 20000, 1) + 1;
  ASSERT_EQ(frames.size(), first + 64);
  for (int k = 34; k < 64; ++k) {  // m = 18 on: sprite 5, the riders, is drawn
    const int m = -50 + 2 * k, ahead = 4 * m + body.width;
    if (ahead > 307) break;
    EXPECT_TRUE(black(frames[first + k], {ahead, 130, 307, 178})) << "m = " << m;
  }
}

// The street's far side (rows 77-95) is what the town picture shows there in every frame
// from the carolers' walk-in on, but for the ride's wake: its black strips take it along
// behind the riders, from the pier's right (x 44) up to some column and nothing beyond it,
// so no box that crosses it ever shows an edge.
TEST(ArtInMotion, TheStreetsFarSideIsOnlyTakenByTheRidesWake) {
  const auto& frames = framesByStep().at(9);
  const SpriteImage town = sprite("X07C", 10);
  int wakes = 0;
  for (std::size_t i = nthWait(frames, 11000, 0); i < frames.size(); ++i)
    for (int y = 77; y <= 95; ++y) {
      auto street = [&](int x) { return town.pixels[(y - 12) * town.width + x - 12]; };
      int x = 12;
      for (; x < 44; ++x)
        ASSERT_EQ(pixelAt(frames[i].screen, x, y), street(x)) << i << " " << x << "," << y;
      while (x < 308 && pixelAt(frames[i].screen, x, y) == 0) ++x;
      wakes += x > 44;
      for (; x < 308; ++x)
        ASSERT_EQ(pixelAt(frames[i].screen, x, y), street(x)) << i << " " << x << "," << y;
    }
  EXPECT_GT(wakes, 0);
}

// The furrows grow behind the sleigh and never run ahead of it: in every frame of the ride,
// along the furrows' rows right of where the street mouse last stands, the snow is furrowed
// up to the runners' front (their cyan on rows 176-177) at most, and plain, as the town
// picture shows it, from there on.
TEST(ArtInMotion, TheFurrowsNeverRunAheadOfTheSleigh) {
  const auto& frames = framesByStep().at(9);
  const SpriteImage town = sprite("X07C", 10);
  const std::size_t first = nthWait(frames, 20000, 1) + 1;
  int furrowed = 0;
  bool seen = false;  // the runners, until the sleigh has left at the right
  for (std::size_t i = first; i < frames.size(); ++i) {
    int runners = 35;
    for (int x = 36; x < 308; ++x)
      for (int y : {176, 177})
        if (pixelAt(frames[i].screen, x, y) == 1) runners = x;
    const bool gone = seen && runners == 35;
    seen = seen || runners > 35;
    for (int y : {180, 184}) {
      int x = 36;
      while (x < 308 && pixelAt(frames[i].screen, x, y) == 1) ++x;
      if (!gone) {
        EXPECT_LE(x - 1, runners) << "frame " << i - first << ", row " << y;
      }
      furrowed += x > 36;
      for (; x < 308; ++x)
        ASSERT_EQ(pixelAt(frames[i].screen, x, y), town.pixels[(y - 12) * town.width + x - 12])
            << "frame " << i - first << " at " << x << "," << y;
    }
  }
  EXPECT_GT(furrowed, 0);
}

// The quiet scene's fir is set first and stands alone on the black street for a while:
// nothing lit in its box meets the black beside it, as a slab of snow cut with the fir would.
TEST(ArtInMotion, TheFirIsSetAloneWithNoSlabOfSnow) {
  const auto& frames = framesByStep().at(11);
  const ArtFrame& alone = frames[nthWait(frames, 30000, 0)];
  int edge = 0;
  for (int y = 74; y <= 178; ++y)
    edge += pixelAt(alone.screen, 252, y) != 0 && pixelAt(alone.screen, 251, y) == 0;
  EXPECT_EQ(edge, 0);
}

// The quiet scene is set over the street the ride left: when it ends the furrowed snow still
// runs the whole width, and the carolers stand where their picture puts them.
TEST(ArtInMotion, TheQuietSceneKeepsTheStreet) {
  const ArtFrame& last = framesByStep().at(11).back();
  const SpriteImage lit = sprite("X09C", 4);
  EXPECT_TRUE(furrowedSnow(last));
  EXPECT_TRUE(shows(last, lit, 28, 12, {28, 12, 28 + lit.width - 1, 187}));
}

}  // namespace
}  // namespace yulora
