// Where a hosted page and its preview picture are, from the address the sender gives.
#include "host/mail/web_address.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace yulora {
namespace {

TEST(WebAddress, ThePageAndItsPreviewFromAPageOrAFolder) {
  struct Case {
    const char *url, *page, *preview;
  };
  const Case cases[] = {
      {"https://cards.example.org/xmas/", "https://cards.example.org/xmas/greeting.html",
       "https://cards.example.org/xmas/greeting.png"},
      {"http://example.org", "http://example.org/greeting.html", "http://example.org/greeting.png"},
      // The page as the sender named it, a query kept; the picture beside it without one.
      {"https://example.org/a/card.html?v=2", "https://example.org/a/card.html?v=2",
       "https://example.org/a/greeting.png"},
      {"https://example.org:8443/me/", "https://example.org:8443/me/greeting.html",
       "https://example.org:8443/me/greeting.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const HostedPage h = hostedPage(c.url, "greeting.html", "greeting.png");
    EXPECT_EQ(h.page, c.page);
    EXPECT_EQ(h.preview, c.preview);
  }
  // A file name of the sender's own is one step of the path, whatever it holds.
  EXPECT_EQ(hostedPage("https://example.org/", "my card.html", "my card#1.png").preview,
            "https://example.org/my%20card%231.png");
}

TEST(WebAddress, NoLoginIsRepeatedInTheRefusal) {
  try {
    hostedPage("https://anna:s3cret@example.org/", "greeting.html", "greeting.png");
    FAIL() << "taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace yulora
