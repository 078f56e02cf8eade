#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "show/music_state.h"

namespace yulora {

class Machine;
struct ShowState;

// A music string that breaks the language's rules. The show's own strings never do; strings
// typed on the command line may.
class MusicError : public std::runtime_error {
 public:
  MusicError(std::string_view music, std::size_t position, const std::string& what);
  std::size_t position() const { return position_; }

 private:
  std::size_t position_;
};

// One command of a music string, as read; lengths and octaves are applied when it plays.
struct MusicCommand {
  enum class Kind { Note, Rest, Length, Octave, Tempo, Background, Foreground, Staccato };
  Kind kind;
  int value = 0;   // semitone 1 to 12 for a note; the number for the others
  int length = 0;  // a note's own length, 0 for the default
  int dots = 0;
};

// Reads a whole string; throws MusicError at the first fault, so nothing of a bad string
// plays.
std::vector<MusicCommand> parseMusic(std::string_view music);

// The frequency of semitone 1 (C) to 12 (B) in octave 0 to 6, in Hz.
int noteFrequency(int octave, int semitone);
// The ticks of a 1/length note at the tempo, with its dots.
int noteTicks(int tempo, int length, int dots);

// How long the strings sound, played one after the other from the state given, in seconds.
// Throws MusicError as parseMusic does.
double musicSeconds(const std::vector<std::string>& strings, MusicState music = {});

// Plays a music string: updates the state and queues its tones. In background mode it
// returns once the last entry is queued (waiting only while the queue is full); in
// foreground mode each entry first waits for everything queued before it to sound.
void PlayMusic(Machine& machine, MusicState& music, std::string_view text);
void PlayMusic(ShowState& s, std::string_view text);

}  // namespace yulora
