#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "host/real_time/audio_clock.h"
#include "host/real_time/device_position.h"
#include "host/real_time/device_queue.h"
#include "host/real_time/real_time_clock.h"
#include "host/voice/tone_synth.h"
#include "machine/machine_clock.h"
#include "machine/sound_queue.h"

namespace yulora {

// The sound card's side of the window: the voice is made on the card's own thread, as the
// card asks for it, from the tone queue's entries and the time up to which the machine's sound
// is certain. So the sound goes on whatever the program's thread is doing: a stall of the
// program, a busy computer or a slow picture costs at most a rest stretched, never a note.
//
// The program's thread only hands over what it knows (entries, how far the sound is certain,
// where real time was anchored); the card's thread takes it when it can without waiting, and
// otherwise plays on with what it had.
class SoundCardFeed {
 public:
  struct Setup {
    int rate = 48'000;
    int deviceBlock = 1024;   // samples the card takes at a time
    int deviceBuffer = 1024;  // the most samples the card holds beyond what it was given
    VoiceSetup voice;
    // Samples from the card's taking a sample to its being heard, on average, when the card
    // holds less than its buffer while it plays; 0: the whole buffer.
    int heardAfter = 0;
  };
  // `log`: where each correction is written as it is made (a line each); null: nowhere.
  SoundCardFeed(const Setup& setup, std::FILE* log);

  // On the program's thread.
  void add(const SoundEntry& entry);
  // Real time runs from here: machine time `machine` is now (`wallSeconds` on the steady
  // clock). Again later, when the program has fallen so far behind that it picks up anew.
  void anchor(double wallSeconds, MachineTicks machine);
  // The machine's sound is certain up to machine time `t`.
  void knownUntil(MachineTicks t);
  // The program ends at machine time `t`: the sound plays to there, fades and is carried out.
  void finishAt(MachineTicks t);
  // The card has filled its buffer and played for a moment: from here, where it has got to
  // is known.
  bool settled() const { return settled_.load(); }
  // Everything up to the end has gone to the card, with silence to carry it through.
  bool playedOut() const { return playedOut_.load(); }
  // How far the sound plays behind the machine, in machine ticks.
  MachineTicks lag() const { return lag_.load(); }

  // On the card's thread: fills `out` at `nowSeconds` on the steady clock.
  void fill(std::span<float> out, double nowSeconds);

 private:
  struct Handoff {
    std::vector<SoundEntry> entries;
    MachineTicks known = 0;
    RealTimeClock clock;
    long anchors = 0;  // how many times real time was anchored
    bool finishing = false;
  };
  void takeHandoff();
  void render(double now);
  MachineTicks machineAt(double seconds) const;
  void logCorrections(double now, int dryRuns);
  void updateLag(int target);

  Setup setup_;
  std::FILE* log_;
  std::mutex handoffLock_;
  Handoff handoff_;  // under handoffLock_
  // The card's thread's own.
  Handoff taken_;
  long anchorsSeen_ = 0;
  ToneSynth voice_;
  AudioClock clock_;
  DevicePosition position_;
  DeviceQueue queue_;
  std::vector<float> fresh_;
  double lastFill_ = -1;
  bool tailDone_ = false;
  long long loggedAdded_ = 0, loggedSkipped_ = 0;
  int loggedDry_ = 0;
  long loggedAnchors_ = 0;
  std::atomic<bool> settled_{false}, playedOut_{false};
  std::atomic<MachineTicks> lag_{0};
};

}  // namespace yulora
