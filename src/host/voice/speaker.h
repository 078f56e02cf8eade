#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace yulora {

// What the tones sound through. `Pc` is a small cone speaker in a metal case: no deep bass,
// no sparkle, as the machine's own speaker gave them. `Flat` is the bare square wave.
enum class SpeakerKind { Pc, Flat };

// Their names on the command line and in the page's arguments.
inline constexpr std::array<std::pair<std::string_view, SpeakerKind>, 2> kSpeakerNames{{
    {"pc", SpeakerKind::Pc},
    {"flat", SpeakerKind::Flat},
}};

// Nothing for a name not in the table.
std::optional<SpeakerKind> speakerNamed(std::string_view name);

// Shapes the voice's samples for the speaker, in place, and sets their level: both speakers
// sound equally loud at the same volume, and no input that stays within `inputPeak` comes out
// past full scale.
class Speaker {
 public:
  Speaker(SpeakerKind kind, int sampleRate, double inputPeak);
  void process(std::span<float> samples);

 private:
  // One second-order section, transposed direct form II.
  struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  double impulseResponseSum(int sampleRate);

  std::array<Section, 4> sections_{};
  int used_ = 0;
  double gain_ = 1;
};

}  // namespace yulora
