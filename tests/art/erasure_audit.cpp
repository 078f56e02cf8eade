#include "art/erasure_audit.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "graphics/sprite_block.h"
#include "machine/cost_table.h"
#include "machine/machine_observer.h"
#include "support/art_pass.h"

namespace yulora::testing {

std::string Cast::figureOf(const std::string& sprite) const {
  const auto it = group.find(sprite);
  return it == group.end() ? sprite : it->second;
}

const Cast::Declared* Cast::declaration(int step, const std::string& by,
                                        const std::string& victim) const {
  const std::string what = isScenery(victim) ? "scenery" : victim;
  for (const Declared& d : declared)
    if (d.step == step && d.by == by && d.victim == what) return &d;
  return nullptr;
}

Cast readCast(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  Cast cast;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const auto colon = line.find(" : ");
    const std::string words = line.substr(0, colon);
    const std::string tail = colon == std::string::npos ? "" : line.substr(colon + 3);
    std::istringstream ws(words);
    std::string kind, file;
    ws >> kind;
    if (kind == "erase") {
      Cast::Declared d;
      ws >> d.step >> d.by >> d.victim;
      d.reason = tail;
      if (d.reason.empty()) throw std::runtime_error("an erasure without a reason: " + line);
      cast.declared.push_back(d);
      continue;
    }
    ws >> file;
    for (int n; ws >> n;) {
      const std::string sprite = file + ":" + std::to_string(n);
      if (kind == "scenery") cast.scenery.insert(sprite);
      else if (kind == "figure") cast.group[sprite] = tail;
      else throw std::runtime_error("not a line of the cast: " + line);
    }
  }
  return cast;
}

namespace {

constexpr int kPixels = 320 * 200;

// The audit's costs: the reference pace, each nudged by a tick or two so that a block copy
// (and nothing else that draws) moves the clock by 1 modulo 4. A change of the screen is
// then known to be a sprite's draw by the clock alone, and the show keeps its pace.
CostTable auditCosts() {
  CostTable c = kReferenceCosts;
  auto zeroMod4 = [](MachineTicks t) { return t - t % 4; };
  c.copyCall = zeroMod4(c.copyCall) + 1;
  c.copyByte = zeroMod4(c.copyByte);
  c.snowFlake = zeroMod4(c.snowFlake);
  c.boxPixel = zeroMod4(c.boxPixel);
  c.textCell = zeroMod4(c.textCell);
  c.effectStep = zeroMod4(c.effectStep);
  c.wipeStrip = zeroMod4(c.wipeStrip);
  c.keyPoll = zeroMod4(c.keyPoll);
  return c;
}

int byteOffset(int bx, int y) {
  return (y % 2) * 8192 + (y / 2) * 80 + bx;
}

int colourIn(std::uint8_t byte, int k) {
  return (byte >> (6 - 2 * k)) & 3;
}

// The scenes' pairs of steps: set-up and animation are one scene.
int sceneOf(int step) {
  return step / 2;
}

// A sprite's ground: the black pixels that reach its edge through black; with `carried`,
// also through the pattern its left or right edge shows in their row (a backdrop that
// changes only from row to row, carried in the margins). The rest is the figure.
std::vector<bool> groundOf(const SpriteBlock& b, bool carried) {
  const int w = 4 * b.W, h = b.H;
  std::vector<bool> ground(static_cast<std::size_t>(w) * h, false);
  auto colour = [&](int x, int y) { return colourIn(b.pixels[y * b.W + x / 4], x % 4); };
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    const int c = colour(x, y);
    const bool edge = carried && (c == colour(x % 4, y) || c == colour(w - 4 + x % 4, y));
    if (ground[i] || (c != 0 && !edge)) return;
    ground[i] = true;
    todo.push_back({x, y});
  };
  for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
  for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  return ground;
}

struct ChangedByte {
  int bx, y;
  std::uint8_t now;
};

// Follows the screen draw by draw: who last gave each pixel its colour, and which pixels of
// one figure a draw of another has taken, until they are put back or a second has passed.
class ErasureWatch : public MachineObserver {
 public:
  ErasureWatch(const Cast& cast, ArtPass& pass) : cast_(cast), pass_(pass) {
    ids_.push_back("");  // nobody: the frame, a black box, the text
    owner_.assign(kPixels, 0);
    colour_.assign(kPixels, 0);
    scene_.assign(kPixels, 0);
    body_.assign(kPixels, false);
    own_.assign(kPixels, false);
    pending_.assign(kPixels, -1);
    flakeStamp_.assign(kPixels, 0);
  }

  void sync(Machine& m) override {
    const MachineTicks delta = m.now() - last_;
    last_ = m.now();
    const auto& screen = m.screen().bytes();
    const int step = pass_.spy.step;
    changed_.clear();
    for (int y = 0; y < 200; ++y)
      for (int bx = 0; bx < 80; ++bx) {
        const int o = byteOffset(bx, y);
        if (screen[o] != shown_[o]) changed_.push_back({bx, y, screen[o]});
      }
    const std::uint32_t flakesBefore = flakeGeneration_;
    markFlakes();
    // A copy that changed nothing still puts its sprite there: the figure now stands on
    // those pixels.
    if (delta % 4 == 1 && step > 0)
      spriteDrawn(step, screen, (delta - costs().copyCall) / costs().copyByte);
    else if (!changed_.empty() && !allFlakes(flakesBefore))
      otherDrawing(step);
    if (!changed_.empty()) std::copy(screen.begin(), screen.end(), shown_.begin());
    settle(m.now());
  }

  void finish() { settle(std::numeric_limits<MachineTicks>::max()); }

  static CostTable costs() { return auditCosts(); }

  std::vector<Erasure> erasures;

 private:
  struct Draw {
    int step;
    int id;
    int column, row;
  };
  struct Hit {
    MachineTicks due;
    int pixel;
    int victim;
    int scene;
    int colour;
    int draw;
    bool restored = false;
  };

  int idOf(const std::string& name) {
    const auto it = std::find(ids_.begin(), ids_.end(), name);
    if (it != ids_.end()) return static_cast<int>(it - ids_.begin());
    ids_.push_back(name);
    return static_cast<int>(ids_.size()) - 1;
  }

  // Flakes on the screen now get this pass's stamp; those of the pass before keep theirs.
  void markFlakes() {
    ++flakeGeneration_;
    const SnowState& snow = pass_.state->snow;
    const int count = std::clamp<int>(snow.FlakeCount, 0, kMaxFlakes);
    for (int i = 0; i < count; ++i) {
      const Flake& f = snow.flakes[i];
      if (f.Saved == 0xC0 || f.FlakeX < 0 || f.FlakeX >= 320 || f.FlakeY >= 200) continue;
      flakeStamp_[f.FlakeY * 320 + f.FlakeX] = flakeGeneration_;
    }
  }

  // Whether every changed pixel is a flake that came or went.
  bool allFlakes(std::uint32_t before) const {
    for (const ChangedByte& c : changed_)
      for (int k = 0; k < 4; ++k) {
        const int p = c.y * 320 + 4 * c.bx + k;
        if (colourIn(c.now, k) != colourIn(shown_[byteOffset(c.bx, c.y)], k) &&
            flakeStamp_[p] < before)
          return false;
      }
    return true;
  }

  struct Span {
    int bx0, bx1, y0, y1;  // inclusive
  };
  struct Drawn {
    int n;
    int column, row;  // of the image's top-left corner
  };

  // Which sprite of the loaded picture, standing where, shows the changed bytes, having
  // copied `bytes` bytes: of the sprites that fit, the smallest that holds the copy (a
  // picture may hold the very pose a figure's own sprite draws).
  std::optional<Drawn> whoDrew(long bytes, const ScreenBytes& screen) const {
    const auto& buffer = pass_.state->picture.SpriteBuffer;
    const auto& table = pass_.state->sprites.SpriteTable;
    if (changed_.empty()) {
      // Drawn whole at its place over itself: the sprite that copied that many bytes and
      // shows there.
      for (int n = 1; n <= kSpriteTableEntries; ++n) {
        const auto b = findSprite(buffer, n);
        if (!b) continue;
        const Drawn d{n, table[n].column, table[n].row};
        const Span span = wholeSpan(*b, d);
        if (static_cast<long>(span.bx1 - span.bx0 + 1) * (span.y1 - span.y0 + 1) != bytes) continue;
        bool same = true;
        for (int y = span.y0; y <= span.y1 && same; ++y)
          for (int bx = span.bx0; bx <= span.bx1 && same; ++bx)
            same = screen[byteOffset(bx, y)] == b->pixels[(y - d.row) * b->W + bx - d.column];
        if (same) return d;
      }
      return std::nullopt;
    }
    auto fits = [&](const SpriteBlock& b, int col, int row) {
      for (const ChangedByte& c : changed_) {
        const int u = c.bx - col, r = c.y - row;
        if (u < 0 || r < 0 || u >= b.W || r >= b.H || b.pixels[r * b.W + u] != c.now)
          return false;
      }
      return true;
    };
    std::optional<Drawn> best;
    long bestSize = 0;
    for (int n = 1; n <= kSpriteTableEntries; ++n) {
      const auto b = findSprite(buffer, n);
      const long size = b ? static_cast<long>(b->W) * b->H : 0;
      if (b && size >= bytes && (!best || size < bestSize) &&
          fits(*b, table[n].column, table[n].row)) {
        best = Drawn{n, table[n].column, table[n].row};
        bestSize = size;
      }
    }
    if (best) return best;
    // Drawn from elsewhere in the image (a skip of rows or columns at another place).
    const ChangedByte& first = changed_.front();
    for (int n = 1; n <= kSpriteTableEntries; ++n) {
      const auto b = findSprite(buffer, n);
      if (!b || static_cast<long>(b->W) * b->H < bytes) continue;
      for (int r = 0; r < b->H; ++r)
        for (int u = 0; u < b->W; ++u)
          if (b->pixels[r * b->W + u] == first.now && fits(*b, first.bx - u, first.y - r))
            return Drawn{n, first.bx - u, first.y - r};
    }
    return std::nullopt;
  }

  const std::vector<bool>& ground(const std::string& name, const SpriteBlock& b, bool carried) {
    auto& grounds = carried ? carried_ : grounds_;
    auto it = grounds.find(name);
    if (it == grounds.end()) it = grounds.emplace(name, groundOf(b, carried)).first;
    return it->second;
  }

  // The bytes the copy covered: the whole sprite inside the picture window when it copied
  // that many, else the least rectangle round what changed.
  static Span wholeSpan(const SpriteBlock& b, const Drawn& d) {
    return {std::max(d.column, 3), std::min(d.column + b.W - 1, 76), std::max(d.row, 0),
            std::min(d.row + b.H - 1, 199)};
  }
  Span copied(const SpriteBlock& b, const Drawn& d, long bytes) const {
    const Span whole = wholeSpan(b, d);
    if (static_cast<long>(whole.bx1 - whole.bx0 + 1) * (whole.y1 - whole.y0 + 1) == bytes)
      return whole;
    Span s{80, -1, 200, -1};
    for (const ChangedByte& c : changed_) {
      s.bx0 = std::min(s.bx0, c.bx), s.bx1 = std::max(s.bx1, c.bx);
      s.y0 = std::min(s.y0, c.y), s.y1 = std::max(s.y1, c.y);
    }
    return s;
  }

  void spriteDrawn(int step, const ScreenBytes& screen, long bytes) {
    const auto who = whoDrew(bytes, screen);
    if (!who) {
      otherDrawing(step);
      return;
    }
    const std::string name =
        pass_.state->picture.PictureName.substr(0, 4) + ":" + std::to_string(who->n);
    const int id = idOf(name);
    const bool scenery = cast_.isScenery(name);
    const std::string figure = cast_.figureOf(name);
    const SpriteBlock block = *findSprite(pass_.state->picture.SpriteBuffer, who->n);
    const std::vector<bool>& groundMask = ground(name, block, false);
    const std::vector<bool>& carriedMask = ground(name, block, true);
    const int draw = static_cast<int>(draws_.size());
    draws_.push_back({step, id, who->column, who->row});
    const int scene = sceneOf(step);
    const Span span = copied(block, *who, bytes);
    for (int y = span.y0; y <= span.y1; ++y)
      for (int x = 4 * span.bx0; x < 4 * span.bx1 + 4; ++x) {
        const int p = y * 320 + x;
        const int now = colourIn(screen[byteOffset(x / 4, y)], x % 4);
        const int o = owner_[p];
        if (now != colour_[p] && o != 0 && pending_[p] < 0 && cast_.figureOf(ids_[o]) != figure) {
          // The scenery is a figure's to take only in its own scene; a figure is anybody's
          // to take, but for a new scene's picture, which replaces the whole stage.
          const bool victimScenery = cast_.isScenery(ids_[o]);
          const bool sameScene = scene_[p] == scene;
          if ((victimScenery && !scenery && sameScene) ||
              (!victimScenery && own_[p] && (sameScene || !scenery))) {
            pending_[p] = static_cast<int>(hits_.size());
            hits_.push_back({last_ + kTicksPerSecond, p, o, scene, colour_[p], draw});
            due_.push_back(pending_[p]);
          }
        }
        // A flake the copy did not reach keeps what lies under it.
        const int shown = colourIn(shown_[byteOffset(x / 4, y)], x % 4);
        if (now == shown && shown != colour_[p] && now == 3) continue;
        setPixel(p, id, now, scene);
        const int sx = x - 4 * who->column, sy = y - who->row;
        const std::size_t i = static_cast<std::size_t>(sy) * 4 * block.W + sx;
        body_[p] = scenery || !groundMask[i];
        // what a figure's margins carry of the scenery is no part of it to be erased
        own_[p] = scenery || !carriedMask[i];
      }
  }

  void otherDrawing(int step) {
    for (const ChangedByte& c : changed_)
      for (int k = 0; k < 4; ++k) {
        const int p = c.y * 320 + 4 * c.bx + k;
        const int now = colourIn(c.now, k);
        if (now != colour_[p]) setPixel(p, 0, now, sceneOf(step));
      }
  }

  void setPixel(int p, int id, int colour, int scene) {
    owner_[p] = id;
    colour_[p] = static_cast<std::uint8_t>(colour);
    scene_[p] = static_cast<std::uint8_t>(scene);
    body_[p] = false;
    own_[p] = false;
    if (pending_[p] >= 0 && hits_[pending_[p]].colour == colour) {
      hits_[pending_[p]].restored = true;
      pending_[p] = -1;
    }
  }

  // Hits a second old: put back, left behind by a scene that has ended, hidden behind the
  // drawer's own figure (scenery only), or erased.
  void settle(MachineTicks now) {
    while (!due_.empty() && hits_[due_.front()].due <= now) {
      Hit& h = hits_[due_.front()];
      due_.pop_front();
      if (pending_[h.pixel] == static_cast<int>(&h - hits_.data())) pending_[h.pixel] = -1;
      if (h.restored || colour_[h.pixel] == h.colour) continue;
      // A later scene's picture covers it: the stage has changed, nothing was taken.
      if (scene_[h.pixel] > h.scene && cast_.isScenery(ids_[owner_[h.pixel]])) continue;
      const Draw& d = draws_[h.draw];
      const int o = owner_[h.pixel];
      const bool victimScenery = cast_.isScenery(ids_[h.victim]);
      if (victimScenery && o != 0 && cast_.figureOf(ids_[o]) == cast_.figureOf(ids_[d.id]) &&
          body_[h.pixel])
        continue;
      auto& e = erased_[{h.draw, h.victim}];
      if (e == 0) order_.push_back({h.draw, h.victim});
      ++e;
    }
    if (now == std::numeric_limits<MachineTicks>::max()) {
      erasures.clear();
      for (const auto& key : order_) {
        const Draw& d = draws_[key.first];
        erasures.push_back({d.step, ids_[d.id], d.column, d.row, ids_[key.second],
                            cast_.isScenery(ids_[key.second]), erased_[key]});
      }
    }
  }

  const Cast& cast_;
  ArtPass& pass_;
  MachineTicks last_ = 0;
  ScreenBytes shown_{};
  std::vector<ChangedByte> changed_;
  std::vector<std::string> ids_;
  std::vector<int> owner_;
  std::vector<std::uint8_t> colour_, scene_;
  std::vector<bool> body_, own_;
  std::vector<int> pending_;
  std::vector<std::uint32_t> flakeStamp_;
  std::uint32_t flakeGeneration_ = 1;
  std::vector<Draw> draws_;
  std::vector<Hit> hits_;
  std::deque<int> due_;
  std::map<std::pair<int, int>, int> erased_;
  std::vector<std::pair<int, int>> order_;
  std::map<std::string, std::vector<bool>> grounds_, carried_;
};

}  // namespace

std::vector<Erasure> auditPass(const Cast& cast) {
  ArtPass pass;
  pass.machine->setCosts(ErasureWatch::costs());
  ErasureWatch watch(cast, pass);
  pass.machine->watch(watch);
  pass.play([](const ArtFrame&) {});
  watch.finish();
  return watch.erasures;
}

std::vector<ErasureTotal> totals(const std::vector<Erasure>& erasures) {
  std::vector<ErasureTotal> sums;
  for (const Erasure& e : erasures) {
    auto it = std::find_if(sums.begin(), sums.end(), [&](const ErasureTotal& t) {
      return t.step == e.step && t.by == e.by && t.victim == e.victim;
    });
    if (it == sums.end()) {
      sums.push_back({e.step, e.by, e.victim, e.victimIsScenery, 0, 0, e.column, e.column, e.row});
      it = sums.end() - 1;
    }
    it->pixels += e.pixels;
    ++it->draws;
    it->lastColumn = e.column;
  }
  return sums;
}

void printTable(std::ostream& out, const Cast& cast, const std::vector<ErasureTotal>& sums) {
  static const char* const kScenes[] = {"title",    "snow scene", "gifts under the tree",
                                        "mouse and soldier", "village ride", "quiet scene",
                                        "snow reprise", "finale"};
  int scene = -1;
  int figures = 0, undeclared = 0;
  for (const ErasureTotal& t : sums) {
    if (sceneOf(t.step) != scene) {
      scene = sceneOf(t.step);
      out << "\n" << kScenes[scene] << "\n"
          << "  step  drawn        at (col,row)      draws  erased                        "
             "pixels  declared\n";
    }
    const std::string victim =
        t.victimIsScenery ? "scenery (" + t.victim + ")" : t.victim + " " + cast.figureOf(t.victim);
    std::ostringstream at;
    at << t.firstColumn;
    if (t.lastColumn != t.firstColumn) at << ".." << t.lastColumn;
    at << "," << t.row;
    const Cast::Declared* d = cast.declaration(t.step, t.by, t.victim);
    out << "  " << std::setw(4) << t.step << "  " << std::left << std::setw(11) << t.by << "  "
        << std::setw(16) << at.str() << std::right << std::setw(7) << t.draws << "  " << std::left
        << std::setw(30) << victim << std::right << std::setw(6) << t.pixels << "  "
        << (d ? "yes" : "no") << "\n";
    if (!t.victimIsScenery) figures += t.pixels;
    if (!d) undeclared += t.pixels;
  }
  out << "\nfigure pixels erased: " << figures << "; pixels erased without a declared reason: "
      << undeclared << "\n";
}

}  // namespace yulora::testing
