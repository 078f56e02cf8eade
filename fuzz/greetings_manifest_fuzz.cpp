// A greetings folder's manifest as any file under its name may hold it: read, and what it
// held written out and read back the same. The command line is not part of the fuzzing
// build, so the manifest's own sources are compiled in here.
#include <cstdint>
#include <string>

#include "src/app/csv_records.cpp"
#include "src/app/greetings_manifest.cpp"
#include "src/app/greetings_plan.cpp"
#include "system/program_exit.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GreetingsManifest found;
  try {
    found.read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ProgramExit&) {
    return 0;
  }
  const std::string text = found.text();
  GreetingsManifest back;
  back.read(text);
  if (back.text() != text) __builtin_trap();
  return 0;
}
