// Key scripts from the command line: read, then typed into a message field.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/field_input.h"
#include "fuzz/fuzz_machine.h"
#include "host/run_ends.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  try {
    parseKeyScript(script);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  fuzz::FuzzMachine f{std::string(script)};
  ShowState& s = *f.state;
  for (const char* mode : {"A+", "9", "A"}) {
    try {
      s.machine.locate(10, 15);
      FieldInput(s.machine, mode, 10);
    } catch (const KeysRanOut&) {
      break;  // the script ran out
    }
  }
  return 0;
}
