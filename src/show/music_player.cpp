/*
 * Turns a music string into queued tones. The text is first read completely into a list of
 * commands, which is then walked in order: length, octave, tempo and staccato commands change the
 * music state, while notes and rests are turned into ticks and frequencies and queued on the
 * machine. The state outlives the call, so a string's sound depends on the strings played before
 * it. The duration estimate walks the same commands on its own copy of the state and queues
 * nothing.
 */
#include "show/music_player.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "machine/machine.h"
#include "system/quoted_text.h"
#include "show/show_state.h"

namespace yulora {

namespace {

// Octave 6; lower octaves halve these.
constexpr std::array<int, 13> kTopOctave = {0,    4186, 4435, 4699, 4978, 5274, 5588,
                                            5920, 6272, 6645, 7040, 7459, 7902};

// Whole-note ticks: a 1/n note at tempo t lasts 139264 / (t * n) ticks.
constexpr int kWholeNoteTicks = 139264;

// A queue entry holds a 16-bit duration; a note dotted past it is held at the longest.
constexpr std::int64_t kLongestEntry = 65535;

// A cursor over the text, which it does not own, so the text must outlive it. Blanks and
// semicolons are skipped before each look, even between digits: "L1 6" reads as length 16.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool done() {
    skipBlanks();
    return i_ >= s_.size();
  }
  // The next character, upper case, without taking it; 0 at the end.
  char peek() {
    skipBlanks();
    return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : 0;
  }
  char take() {
    // At the end nothing is taken, so the position stays at the end for an error message.
    const char c = peek();
    if (c) ++i_;
    return c;
  }
  // A number of one to five digits; -1 when none follows.
  int number() {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return -1;
    int n = 0, digits = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      // The sixth digit is refused before it is added, which keeps n at 99999 or less.
      if (++digits > 5) fail("a number has at most five digits");
      n = n * 10 + (take() - '0');
    }
    return n;
  }
  int numberIn(char command, int low, int high) {
    // A missing number comes back as -1, below every low bound used here, so it fails like a
    // number out of range. The position is put back first, so that the error points to where the
    // number was expected.
    const std::size_t at = i_;
    const int n = number();
    if (n < low || n > high) {
      i_ = at;
      fail(std::string("\"") + command + "\" takes a number from " + std::to_string(low) + " to " +
           std::to_string(high));
    }
    return n;
  }
  int dots() {
    int n = 0;
    while (peek() == '.') {
      take();
      ++n;
    }
    return n;
  }
  [[noreturn]] void fail(const std::string& what) const { throw MusicError(s_, i_, what); }
  std::size_t position() const { return i_; }

 private:
  void skipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == ';')) ++i_;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

// Semitones count from C = 1. The gaps of one, E to F and B to C, are where no sharp or flat lies.
// The caller passes only A to G, so the default is B.
int semitoneOf(char letter) {
  switch (letter) {
    case 'C':
      return 1;
    case 'D':
      return 3;
    case 'E':
      return 5;
    case 'F':
      return 6;
    case 'G':
      return 8;
    case 'A':
      return 10;
    default:
      return 12;  // B
  }
}

}  // namespace

namespace {

// A long string is shown from a little before the fault.
std::string musicShown(std::string_view music, std::size_t position) {
  // At position 70 of a 100-character string the text is shown from index 50 on. The position in
  // the message still counts from the start of the full string.
  constexpr std::size_t kBefore = 20;
  if (music.size() <= 60 || position <= kBefore) return quotedInput(music);
  return "..." + quotedInput(music.substr(position - kBefore));
}

}  // namespace

// The stored position counts from 0, the one in the message from 1.
MusicError::MusicError(std::string_view music, std::size_t position, const std::string& what)
    : std::runtime_error("bad music string " + musicShown(music, position) + " at character " +
                         std::to_string(position + 1) + ": " + what),
      position_(position) {}

std::vector<MusicCommand> parseMusic(std::string_view music) {
  using K = MusicCommand::Kind;
  std::vector<MusicCommand> out;
  Reader r(music);
  while (!r.done()) {
    // Errors about a whole command point to its first letter, not to where reading stopped.
    const std::size_t at = r.position();
    const char c = r.take();
    if (c >= 'A' && c <= 'G') {
      int semitone = semitoneOf(c);
      const char mark = r.peek();
      if (mark == '#' || mark == '+' || mark == '-') {
        // Refusing these four keeps the semitone within 1 to 12: C- would give 0 and B+ would give
        // 13. "D-8." passes and becomes semitone 2, length 8, one dot.
        if ((mark == '-' && (c == 'C' || c == 'F')) || (mark != '-' && (c == 'B' || c == 'E')))
          throw MusicError(music, at, std::string("there is no ") + c + mark);
        r.take();
        semitone += mark == '-' ? -1 : 1;
      }
      int length = 0;
      // Without a digit the length stays 0, which stands for the default in force when the note
      // plays, not when it is read.
      if (std::isdigit(static_cast<unsigned char>(r.peek()))) length = r.numberIn(c, 1, 64);
      const int dots = r.dots();
      out.push_back({K::Note, semitone, length, dots});
    } else if (c == 'P') {
      const int length = r.numberIn('P', 0, 64);
      const int dots = r.dots();
      // P0 is accepted but adds no command; a length of 0 would make noteTicks divide by zero.
      if (length > 0) out.push_back({K::Rest, 0, length, dots});
    } else if (c == 'L') {
      out.push_back({K::Length, r.numberIn('L', 1, 64)});
    } else if (c == 'O') {
      out.push_back({K::Octave, r.numberIn('O', 0, 6)});
    } else if (c == 'T') {
      out.push_back({K::Tempo, r.numberIn('T', 32, 255)});
    } else if (c == 'M') {
      // If the string ends after M, take gives 0 and the error below is thrown.
      const char m = r.take();
      if (m == 'B')
        out.push_back({K::Background});
      else if (m == 'F')
        out.push_back({K::Foreground});
      else if (m == 'S')
        out.push_back({K::Staccato});
      else
        throw MusicError(music, at, "\"M\" is followed by B, F or S");
    } else {
      throw MusicError(music, at, std::string("unknown command \"") + c + "\"");
    }
  }
  return out;
}

// Octave 6 is read straight from the table, since the rounding shift would be by -1. For C in
// octave 4, 4186 >> 2 is 1046 and the last bit shifted out is 1, giving 1047 Hz.
int noteFrequency(int octave, int semitone) {
  const int top = kTopOctave.at(semitone);
  const int shift = 6 - octave;
  if (shift == 0) return top;
  // Halve once per octave down, rounding halves up: the last bit shifted out is added back.
  return (top >> shift) + ((top >> (shift - 1)) & 1);
}

// Tempo 120 and length 4 give 139264 / 480 = 290 ticks. Each dot multiplies what is there by 3/2,
// rounded down: 435 with one dot, 652 with two. The loop stops at the entry limit, so a long row
// of dots cannot overflow. Neither tempo nor length may be 0.
int noteTicks(int tempo, int length, int dots) {
  std::int64_t d = kWholeNoteTicks / (tempo * length);
  for (int i = 0; i < dots && d < kLongestEntry; ++i) d = 3 * d / 2;
  return static_cast<int>(std::min(d, kLongestEntry));
}

void PlayMusic(Machine& machine, MusicState& music, std::string_view text) {
  using K = MusicCommand::Kind;
  // The whole string is parsed before the first command acts, so a fault leaves both the state and
  // the queue untouched.
  for (const MusicCommand& c : parseMusic(text)) {
    switch (c.kind) {
      case K::Note: {
        const int d = noteTicks(music.tempo, c.length ? c.length : music.defaultLength, c.dots);
        if (d == 0) break;
        // A note is split into a tone and a silence that sets it apart from the next. 290 ticks
        // become 253 and 36, or 217 and 72 in staccato; rounding down can make the pair slightly
        // shorter than d.
        const int tone = std::max(1, music.staccato ? 3 * d / 4 : 7 * d / 8);
        const int silence = music.staccato ? d / 4 : d / 8;
        machine.queueNote(noteFrequency(music.octave, c.value), tone);
        // Frequency 0 queues silence.
        if (silence > 0) machine.queueNote(0, silence);
        break;
      }
      case K::Rest: {
        const int d = noteTicks(music.tempo, c.length, c.dots);
        if (d > 0) machine.queueNote(0, d);
        break;
      }
      case K::Length:
        music.defaultLength = c.value;
        break;
      case K::Octave:
        music.octave = c.value;
        break;
      case K::Tempo:
        music.tempo = c.value;
        break;
      case K::Background:
        // The mode is kept by the machine, so it also holds for later strings.
        machine.setMusicForeground(false);
        break;
      case K::Foreground:
        machine.setMusicForeground(true);
        break;
      case K::Staccato:
        music.staccato = true;
        break;
    }
  }
}

// The state is taken by value, so the caller's stays as it was. Octave, staccato and playing mode
// are passed over because the tick count does not depend on them.
double musicSeconds(const std::vector<std::string>& strings, MusicState music) {
  using K = MusicCommand::Kind;
  std::int64_t ticks = 0;
  for (const std::string& text : strings) {
    for (const MusicCommand& c : parseMusic(text)) {
      if (c.kind == K::Note)
        ticks += noteTicks(music.tempo, c.length ? c.length : music.defaultLength, c.dots);
      else if (c.kind == K::Rest)
        ticks += noteTicks(music.tempo, c.length, c.dots);
      else if (c.kind == K::Length)
        music.defaultLength = c.value;
      else if (c.kind == K::Tempo)
        music.tempo = c.value;
    }
  }
  // The cast comes first, so the fraction of a second is kept.
  return static_cast<double>(ticks) * kTicksPerSoundTick / kTicksPerSecond;
}

void PlayMusic(ShowState& s, std::string_view text) {
  PlayMusic(s.machine, s.music, text);
}

}  // namespace yulora
