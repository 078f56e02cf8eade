#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace yulora::testing {

// Who is who in the pictures (tools/art/erasures.txt): the scenery sprites, the sprites
// that are poses of one figure, and the erasures the art means to make. Sprites are named
// "FILE:N", as "X06C:7".
struct Cast {
  struct Declared {
    int step = 0;
    std::string by, victim;  // victim: a sprite, or "scenery"
    std::string reason;
  };
  std::set<std::string> scenery;
  std::map<std::string, std::string> group;  // sprite -> the figure it belongs to
  std::vector<Declared> declared;

  bool isScenery(const std::string& sprite) const { return scenery.count(sprite) > 0; }
  // The figure a sprite is part of; a sprite named nowhere is a figure of its own.
  std::string figureOf(const std::string& sprite) const;
  // The reason the art gives for the erasure, or nothing when it gives none.
  const Declared* declaration(int step, const std::string& by, const std::string& victim) const;
};

Cast readCast(const std::filesystem::path& file);

// What one draw of a sprite took away from another figure or from the scenery: pixels
// whose colour it changed and that nothing put back within the next second.
struct Erasure {
  int step = 0;
  std::string by;     // the sprite drawn
  int column = 0;     // where the sprite's top-left corner stood (byte column, row)
  int row = 0;
  std::string victim;  // the sprite whose pixels it took
  bool victimIsScenery = false;
  int pixels = 0;
};

// Plays a pass of the show on the disk the build packed and returns every erasure, one
// entry per step, draw place and victim, in the order of the show.
std::vector<Erasure> auditPass(const Cast& cast);

// The erasures of a pass summed per step, drawn sprite and victim.
struct ErasureTotal {
  int step = 0;
  std::string by, victim;
  bool victimIsScenery = false;
  int pixels = 0;
  int draws = 0;
  int firstColumn = 0, lastColumn = 0, row = 0;
};
std::vector<ErasureTotal> totals(const std::vector<Erasure>& erasures);

// The table of a pass, scene by scene, each line saying whether the art declares it.
void printTable(std::ostream& out, const Cast& cast, const std::vector<ErasureTotal>& totals);

}  // namespace yulora::testing
