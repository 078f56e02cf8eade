/*
 * Joins screen, text, keyboard, sound and clock into one machine on which work takes machine time.
 * Drawing and key polling do their work and charge its cost through advance, which moves the clock
 * and then lets the observers catch up. Sound calls move the clock to times the sound queue gives.
 * Observers are also told of empty key polls, queued sounds, screen marks and saved files.
 */
#include "machine/machine.h"

#include <cstdio>

namespace yulora {

Machine::Machine(const MachineSetup& setup, MachineObserver& host)
    : observers_{&host},
      files_(setup.disk, setup.driveA),
      printer_(setup.printer),
      startSecondOfDay_(setup.startSecondOfDay) {}

Machine::~Machine() = default;

// The clock moves first, so observers see the new time when they sync.
void Machine::advance(MachineTicks t) {
  clock_.advance(t);
  for (MachineObserver* o : observers_) o->sync(*this);
}

void Machine::advanceTo(MachineTicks t) {
  advance(t - clock_.now());
}

std::string Machine::timeOfDayText() const {
  // Wraps at midnight: a start at second 86399 plus 2 seconds gives 00:00:01.
  const long long s = (startSecondOfDay_ + clock_.now() / kTicksPerSecond) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

Machine::Hundredths Machine::timeOfDayHundredths() const {
  // Counts in hundredths of a second, 8,640,000 to a day. The result leaves out the hour: h =
  // 123456 gives minute 20, second 34 and hundredth 56.
  const long long h = (startSecondOfDay_ * 100LL + clock_.now() / kTicksPerHundredth) % 8'640'000;
  return {static_cast<int>(h / 6000 % 60), static_cast<int>(h / 100 % 60),
          static_cast<int>(h % 100)};
}

void Machine::clearScreen() {
  screen_.clear();
  text_.home();
}

void Machine::fillBox(int x1, int y1, int x2, int y2, int colour) {
  // The box is drawn before its time is charged, so observers syncing in advance already find it
  // on the screen. The cost follows the pixel count that the screen returns.
  const long pixels = screen_.fillBox(x1, y1, x2, y2, colour);
  advance(pixels * costs_.boxPixel);
}

void Machine::line(int x1, int y1, int x2, int y2, int colour) {
  advance(screen_.line(x1, y1, x2, y2, colour) * costs_.boxPixel);
}

void Machine::print(std::string_view s) {
  advance(text_.print(s) * costs_.textCell);
}

void Machine::printLine(std::string_view s) {
  print(s);
  // Moving to the next line costs no machine time; only the printed cells do.
  text_.newLine();
}

Key Machine::pollKey(std::string_view where) {
  // Time passes before the look at the buffer, so a key that an observer types while syncing is
  // found by this same poll.
  advance(costs_.keyPoll);
  Key k = keyboard_.poll();
  if (k.empty() && keyboard_.scriptEmpty())
    for (MachineObserver* o : observers_) o->noKey(*this, where);
  return k;
}

// Charges one poll for each waiting key and one for the last look that finds none: three keys cost
// four polls. Scripted keys are not touched, as waiting() sees only the buffer.
void Machine::flushKeyboard() {
  while (keyboard_.waiting()) {
    advance(costs_.keyPoll);
    keyboard_.poll();
  }
  advance(costs_.keyPoll);
}

// Has no time limit; each empty poll advances the clock and calls the observers.
Key Machine::waitKey(std::string_view where) {
  for (;;) {
    Key k = pollKey(where);
    if (!k.empty()) return k;
  }
}

void Machine::queueSound(int frequency, int ticks) {
  // Waits until the queue has room before pushing; the push then reads the clock again to get the
  // time after that wait.
  advanceTo(sound_.roomAt(clock_.now()));
  const SoundEntry& e = sound_.push(clock_.now(), frequency, ticks);
  for (MachineObserver* o : observers_) o->soundQueued(e);
}

void Machine::queueNote(int frequency, int ticks) {
  // In foreground mode the wait comes before the note, so earlier sounds finish first and the call
  // returns without waiting for this one.
  if (musicForeground_) waitSoundDone();
  queueSound(frequency, ticks);
}

void Machine::waitSoundDone() {
  advanceTo(sound_.endTime());
}

void Machine::markScreen(std::string_view label) {
  for (MachineObserver* o : observers_) o->screenMarked(*this, label);
}

void Machine::markFileSaved(const std::filesystem::path& file) {
  for (MachineObserver* o : observers_) o->fileSaved(*this, file);
}

}  // namespace yulora
