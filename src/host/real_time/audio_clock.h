#pragma once

#include <vector>

namespace yulora {

// Keeps a real-time sound device in step with the machine clock. At every sync the voice
// renders the machine's sound up to the machine's present; the device plays it at its own
// pace from a queue. The samples waiting in that queue are how far the sound lags the
// picture, so the clock keeps them above a low mark: when the queue runs low (a stall of the
// program, a device a little fast) it adds silence inside the rests between notes and never
// touches a tone. Nothing is ever dropped: sound later than the target stays where it is, and
// the pictures follow it (target()), as the page's follow its sound. Against a device that
// drifts the target leans the other way, so that the queue passes through it in the middle of
// a long note rather than running dry by its end.
class AudioClock {
 public:
  struct Marks {
    int low, target;  // samples
    int lean;         // the most the marks move against a drifting device
  };
  // The marks for a device at `sampleRate` that takes `deviceBlock` samples at a time: 40 and
  // 50 ms, the low mark at least two blocks; leaning up to 25 ms.
  static Marks marksFor(int sampleRate, int deviceBlock);

  AudioClock(int sampleRate, Marks marks);

  // `fresh`: the voice's samples since the last call, silence exactly 0 in the rests; it is
  // corrected in place. `queued`: samples still waiting at the device now. `ahead`: how many
  // of the queued and fresh samples lie beyond the present (the machine may have run ahead
  // of the wall clock to a time it is about to wait for): they are not part of the lag. Less
  // than 0 when the sound has not yet been made up to the present: that much is lag too.
  // `elapsed`: seconds of wall time since the last call. The first call starts the sound at
  // the target; a first sound already later than that skips the silence before its first
  // note (skipped(), not a rest's), and whatever is left stays, as after a stall.
  void fit(std::vector<float>& fresh, int queued, int ahead, double elapsed);

  // The device ran dry: the sound plays later than the target by the silence that cost. At
  // the next fit the target moves to where the sound is, up to the give-up time, and stays
  // there, so that another stall as long costs nothing.
  void afterStall() { stalled_ = true; }
  // Real time picked up afresh (a suspended process): the sound waits for it at the target,
  // and how late it lay against the old start, a stall against it too, is past.
  void pickUp() {
    margin_ = 0;
    stalled_ = false;
  }
  // Where the clock keeps the sound now, in samples.
  int target() const { return aim(); }

  // The device's pace over the last seconds, per sample of wall time.
  double deviceRate() const;
  // Samples of silence added to the rests so far, and skipped before the first sound.
  long long added() const { return added_; }
  long long skipped() const { return skipped_; }

 private:
  int aim() const;
  void addSilence(std::vector<float>& fresh, int count);
  // Skips up to `count` samples of the silence `fresh` starts with; `count` keeps the rest.
  void skipLeadingSilence(std::vector<float>& fresh, int& count);

  int rate_;
  Marks marks_;
  int lastQueued_ = -1;  // right after the last fit, with its samples pushed
  double running_ = 0;   // seconds since the first fit
  double due_ = 0, consumed_ = 0;
  long long added_ = 0, skipped_ = 0;
  bool stalled_ = false;
  double margin_ = 0;  // samples beyond the target, after a stall or a late start
};

}  // namespace yulora
