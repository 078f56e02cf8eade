// The play order of every song, read from the scenes: nothing here says it again.
#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

#include "machine/machine.h"
#include "show/music_player.h"
#include "show/scenes.h"
#include "show/show_state.h"
#include "show/songs.h"

namespace yulora {

namespace {

using K = SongStep::Kind;

// The song scenes only ever wait for the clock; a key wait would mean a scene asks the user
// something, and no song can be read from it.
class NoKeys : public MachineObserver {
 public:
  void noKey(Machine&, std::string_view where) override {
    throw std::logic_error("a song scene waits for a key at " + std::string(where));
  }
};

std::vector<SongStep> recordSteps(std::initializer_list<void (*)(ShowState&)> steps) {
  NoKeys host;
  MachineSetup setup;
  // No drives, so no pictures: drawing draws nothing.
  Machine machine(setup, host);
  machine.setCosts(kFreeCosts);
  ShowState s(machine);
  std::vector<SongStep> record;
  s.scene.songRecord = &record;
  for (auto step : steps) step(s);
  return record;
}

// The steps of one song of a scene that plays two. The scene stores its second song before
// it lets the first one end, so the finish that follows a store belongs to the song before.
std::vector<SongStep> oneSong(const std::vector<SongStep>& scene, Song song) {
  const auto first = std::find_if(scene.begin(), scene.end(), [&](const SongStep& step) {
    return step.kind == K::Store && step.song == song;
  });
  std::vector<SongStep> steps;
  for (auto it = first; it != scene.end(); ++it) {
    const bool afterStore = it != scene.begin() && std::prev(it)->kind == K::Store;
    if (it != first && it->kind == K::Store) {
      if (std::next(it) != scene.end() && std::next(it)->kind == K::Finish)
        steps.push_back(*std::next(it));
      break;
    }
    if (it->kind == K::Finish && afterStore && first != scene.begin()) continue;
    steps.push_back(*it);
  }
  return steps;
}

}  // namespace

std::span<const SongScene> showSongScenes() {
  static constexpr SongScene order[] = {
      SongScene::Snow, SongScene::Gifts,       SongScene::MouseSoldier, SongScene::X07C_X08C,
      SongScene::X09C, SongScene::SnowReprise, SongScene::Finale};
  return order;
}

const std::vector<SongStep>& songSteps(SongScene scene) {
  static const std::map<SongScene, std::vector<SongStep>> steps = {
      {SongScene::Snow, recordSteps({SnowSceneSetUp, SnowSceneAnimation})},
      {SongScene::Gifts, recordSteps({GiftsSetUp, GiftsAnimation})},
      {SongScene::MouseSoldier, recordSteps({MouseSoldierSetUp, MouseSoldierAnimation})},
      {SongScene::X07C_X08C, recordSteps({ProcessionSetUp, ProcessionAnimation})},
      {SongScene::X09C, recordSteps({QuietSceneSetUp, QuietSceneAnimation})},
      {SongScene::SnowReprise, recordSteps({SnowRepriseSetUp, SnowRepriseAnimation})},
      {SongScene::Finale, recordSteps({MessageFinale})},
  };
  return steps.at(scene);
}

std::span<const NamedSong> songNames() {
  static constexpr NamedSong kNames[] = {
      {"snow", "the snow scene's song (the reprise plays it again)"},
      {"gifts", "Gifts under Tree"},
      {"mouse-soldier", "Mouse and Soldier"},
      {"town", "the carolers in the street"},
      {"ride", "the sleigh ride through town"},
      {"quiet", "the quiet scene with the candles"},
      {"show", "every song of one pass of the show, in order"},
  };
  return kNames;
}

std::optional<std::vector<SongStep>> songStepsByName(std::string_view name) {
  if (name == "snow") return songSteps(SongScene::Snow);
  if (name == "gifts") return songSteps(SongScene::Gifts);
  if (name == "mouse-soldier") return songSteps(SongScene::MouseSoldier);
  if (name == "town") return oneSong(songSteps(SongScene::X07C_X08C), Song::X07C);
  if (name == "ride") return oneSong(songSteps(SongScene::X07C_X08C), Song::X08C);
  if (name == "quiet") return songSteps(SongScene::X09C);
  if (name == "show") {
    std::vector<SongStep> all;
    for (SongScene scene : showSongScenes()) {
      const auto& steps = songSteps(scene);
      all.insert(all.end(), steps.begin(), steps.end());
    }
    return all;
  }
  return std::nullopt;
}

void RunSongSteps(ShowState& s, const std::vector<SongStep>& steps) {
  for (const SongStep& step : steps) {
    switch (step.kind) {
      case K::Store:
        StoreSong(s.music, step.song);
        break;
      case K::Play: {
        std::string joined;
        for (int slot : step.slots) joined += s.music.SongFragments.at(slot);
        PlayMusic(s, joined);
        break;
      }
      case K::Empty:
        for (int slot : step.slots) s.music.SongFragments.at(slot).clear();
        break;
      case K::Finish:
        PlayMusic(s, kFinishingMusic);
        break;
    }
  }
}

}  // namespace yulora
