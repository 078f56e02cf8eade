// The window's pictures shown late, in step with a sound card that plays late.
#include "host/real_time/delayed_picture.h"

#include <gtest/gtest.h>

namespace yulora {
namespace {

std::array<std::uint8_t, kScreenBytes> screenFilled(std::uint8_t v) {
  std::array<std::uint8_t, kScreenBytes> s;
  s.fill(v);
  return s;
}

TEST(DelayedPicture, ShowsThePictureThatStoodAtTheTimeAsked) {
  DelayedPicture d;
  const Palette palette{};
  d.keep(100, screenFilled(1), palette);
  d.keep(150, screenFilled(1), palette);  // unchanged: not kept again
  d.keep(200, screenFilled(2), palette);
  d.keep(300, screenFilled(3), palette);
  EXPECT_EQ(d.size(), 3u);
  struct Case {
    MachineTicks t;
    int shown;  // the fill of the picture, 0 for none
  };
  // Asked in order of time, as the window asks; the pictures before the one shown go.
  const Case cases[] = {{50, 0}, {100, 1}, {199, 1}, {200, 2}, {250, 2}, {1000, 3}};
  for (const Case& c : cases) {
    const DelayedPicture::Picture* p = d.at(c.t);
    EXPECT_EQ(p ? p->screen[0] : 0, c.shown) << "at " << c.t;
  }
  EXPECT_EQ(d.size(), 1u);
}

// The window sleeps until the next picture is due, so it must learn when that is.
TEST(DelayedPicture, TellsWhenTheNextPictureIsDue) {
  DelayedPicture d;
  const Palette palette{};
  EXPECT_FALSE(d.nextAfter(0).has_value());
  d.keep(100, screenFilled(1), palette);
  d.keep(200, screenFilled(2), palette);
  EXPECT_EQ(d.nextAfter(0), 100);
  EXPECT_EQ(d.nextAfter(100), 200);
  EXPECT_EQ(d.nextAfter(150), 200);
  EXPECT_FALSE(d.nextAfter(200).has_value());
}

TEST(DelayedPicture, APaletteChangeIsAPictureOfItsOwn) {
  DelayedPicture d;
  Palette dark{}, light{};
  light[0] = {255, 255, 255};
  d.keep(0, screenFilled(0), dark);
  d.keep(10, screenFilled(0), light);
  ASSERT_NE(d.at(10), nullptr);
  EXPECT_EQ(d.at(10)->palette, light);
}

}  // namespace
}  // namespace yulora
