// The erasure audit: over a pass of the show, no sprite's box takes away pixels of another
// figure, or of the scenery, that nothing puts back within a second, unless the art says
// why in tools/art/erasures.txt. The table of the pass is printed for the notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "art/erasure_audit.h"

namespace yulora {
namespace {

using testing::Cast;
using testing::ErasureTotal;

// A few pixels where an outline meets a margin are not worth a reason.
constexpr int kHandful = 8;

const Cast& cast() {
  static const Cast c = testing::readCast(std::filesystem::path(YULORA_SOURCE_DIR) / "tools" /
                                          "art" / "erasures.txt");
  return c;
}

// One pass serves both tests.
const std::vector<ErasureTotal>& passTotals() {
  static const std::vector<ErasureTotal> sums = testing::totals(testing::auditPass(cast()));
  return sums;
}

TEST(ErasureAudit, EveryErasureOfAPassIsDeclared) {
  const std::vector<ErasureTotal>& sums = passTotals();
  testing::printTable(std::cout, cast(), sums);
  for (const ErasureTotal& t : sums) {
    if (t.pixels <= kHandful) continue;
    EXPECT_NE(cast().declaration(t.step, t.by, t.victim), nullptr)
          << "step " << t.step << ": " << t.by << " erases " << t.pixels << " pixels of "
          << (t.victimIsScenery ? "the scenery " : "") << t.victim << " ("
          << cast().figureOf(t.victim) << ")";
  }
}

// Every declared erasure still happens: a reason for something the art no longer does is
// stale and goes.
TEST(ErasureAudit, NoDeclarationOutlivesItsErasure) {
  const std::vector<ErasureTotal>& sums = passTotals();
  for (const Cast::Declared& d : cast().declared) {
    const bool happens = std::any_of(sums.begin(), sums.end(), [&](const ErasureTotal& t) {
      return t.pixels > kHandful && cast().declaration(t.step, t.by, t.victim) == &d;
    });
    EXPECT_TRUE(happens) << "step " << d.step << ": " << d.by << " over " << d.victim
                         << " no longer erases anything";
  }
}

}  // namespace
}  // namespace yulora
