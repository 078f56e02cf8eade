// NAME.DAT as any file may hold it: read at start-up, its lines drawn by the finale, judged
// by create-disk, then saved again and read back.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_machine.h"
#include "greeting/greeting_errors.h"
#include "greeting/name_file.h"
#include "show/scenes.h"
#include "show/startup.h"

using namespace yulora;

namespace {

// Tells which lines must come back unchanged: an empty one must, but edge spaces, quotes, line
// breaks or a 0x1A byte excuse a line.
bool survivesSaving(const std::string& line) {
  if (line.empty()) return true;
  if (line.front() == ' ' || line.back() == ' ') return false;
  return line.find_first_of("\"\r\n\x1a") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeScratch(kNameFile, data, size);
  fuzz::FuzzMachine f;
  ShowState& s = *f.state;
  ReadMessageAndProbe(s);
  const bool complete = savedMessage(DriveDirs{fuzz::scratchDir(), {}}).has_value();
  // The two readers must agree: the flag is clear exactly when a saved message is found.
  if (complete != !s.ShowLoopFlag) __builtin_trap();
  for (int k = 0; k < 3; ++k) DrawMessageLine(s, s.MessageLines[k], 85 + 30 * k);

  const auto lines = s.MessageLines;
  try {
    WriteNameFile(s.machine.files(), s.MessageLines);
  } catch (const DiskError&) {
    return 0;
  }
  const auto saved = std::filesystem::file_size(fuzz::scratchDir() / kNameFile);
  // Whole 128-byte blocks only: 256 passes, 130 or an empty file traps.
  if (saved == 0 || saved % 128 != 0) __builtin_trap();
  std::size_t text = 11;
  for (const std::string& line : lines) text += line.size();
  // A second machine on the same directory, so its lines come from the file just written.
  fuzz::FuzzMachine again;
  ReadMessageAndProbe(*again.state);
  // With the 11 counted above, the comparison holds only while the three lines total at most 117
  // characters.
  if (text <= 128 && std::all_of(lines.begin(), lines.end(), survivesSaving) &&
      again.state->MessageLines != lines)
    __builtin_trap();
  return 0;
}
