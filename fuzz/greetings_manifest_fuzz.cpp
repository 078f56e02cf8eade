// A greetings folder's manifest as any file under its name may hold it: read, and what it
// held written out and read back the same.
#include <cstdint>
#include <string>

#include "greeting_list/csv_records.h"
#include "greeting_list/greetings_manifest.h"
#include "greeting_list/greetings_plan.h"
#include "greeting_list/list_errors.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GreetingsManifest found;
  try {
    found.read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ListError&) {
    return 0;
  }
  const std::string text = found.text();
  GreetingsManifest back;
  back.read(text);
  if (back.text() != text) __builtin_trap();
  return 0;
}
