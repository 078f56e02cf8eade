#pragma once

#include <cstdint>

namespace yulora {

// Where a real-time sound device has got to in the sound it took. The device takes blocks into
// a buffer of its own, in bursts as its sound server asks, and plays that buffer out at the
// sample rate. So between takes the position runs on at the sample rate, but never past what
// was taken (a device that ran dry has lost that time), and never further behind than the
// buffer holds (a burst that fills the buffer shows where playing has got to). It starts once
// the buffer has first been filled, as a sound server does; a server that starts sooner has
// played more than this says, so its buffer is never taken for dry when it is not.
class DevicePosition {
 public:
  // `buffer`: the samples the device holds once it plays. `slack`: how many more a sound
  // server may take in a burst once it has settled, `settle` seconds after it began to play
  // (only more than that shows where playing has got to); while it settles, a full buffer
  // shows where it is.
  DevicePosition(int sampleRate, int buffer, int slack = 0, double settle = 0)
      : rate_(sampleRate), buffer_(buffer), slack_(slack), settle_(settle) {}

  // The device took `samples` at `seconds` (any steady clock).
  void took(int samples, double seconds);
  // Samples taken and not yet played at `seconds`, no earlier than the last take.
  double buffered(double seconds) const;
  int buffer() const { return buffer_; }
  // Whether the buffer has been filled and playing begun.
  bool started() const { return started_; }
  // Whether it has played for `settle` seconds by `seconds`.
  bool settled(double seconds) const { return started_ && seconds - startedAt_ >= settle_; }

 private:
  double playedAt(double seconds) const;

  int rate_;
  int buffer_;
  int slack_;
  double settle_;
  double startedAt_ = 0;
  std::int64_t taken_ = 0;
  double played_ = 0;  // at the last take
  double at_ = 0;      // the last take
  bool started_ = false;
};

}  // namespace yulora
