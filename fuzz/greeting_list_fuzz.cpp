// A greeting list as any file may hold it: read as CSV, each row checked, and what the list
// held written into a manifest and read back the same.
#include <cstdint>
#include <string>

#include "greeting_list/csv_records.h"
#include "greeting_list/greetings_manifest.h"
#include "greeting_list/greetings_plan.h"
#include "greeting_list/list_errors.h"
#include "greeting_list/recipient_list.h"

using namespace yulora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Recipient> list;
  try {
    list = readRecipientList(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const ListError&) {
    return 0;
  }
  GreetingsSettings settings;
  settings.videos = true;
  settings.shardCount = 3;
  const auto plans = planGreetings(list, settings, [](const auto&, const auto&) { return false; });
  if (plans.size() != list.size()) __builtin_trap();

  GreetingsManifest written;
  for (const RowPlan& p : plans) {
    if (p.problem.empty() != !p.outputs.empty()) __builtin_trap();
    if (p.problem.empty())
      written.note(
          {p.recipient.file, p.recipient.lines[0], p.recipient.lines[1], p.recipient.lines[2], {}});
  }
  GreetingsManifest back;
  back.read(written.text());
  for (const RowPlan& p : plans)
    if (p.problem.empty() && !back.holds({p.recipient.file,
                                          p.recipient.lines[0],
                                          p.recipient.lines[1],
                                          p.recipient.lines[2],
                                          {}}))
      __builtin_trap();
  return 0;
}
