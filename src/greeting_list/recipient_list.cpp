/*
 * Turns the CSV text of a greeting list into recipients. The records arrive one by one in a
 * callback: the first that is not blank becomes the header and fixes where each column is, and
 * each later one is read through those positions. What is wrong with the list ends the reading
 * with a ListError, which names the row where there is one.
 */
#include "greeting_list/recipient_list.h"

#include <algorithm>
#include <optional>

#include "greeting_list/csv_records.h"
#include "greeting_list/list_errors.h"
#include "system/quoted_text.h"

namespace yulora {

namespace {

// What a list may hold, so that any list within its size is read in bounded memory.
constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kMaxRowBytes = 64 * 1024;
constexpr std::size_t kMaxRows = 25'000;
// Reached before the row limit when rows are wide: at 10 fields a row, 25,000 rows just fit, while
// at 256 fields the 977th row is refused (977 * 256 = 250,112).
constexpr std::size_t kMaxFields = 250'000;

bool isBlank(const std::string& s) {
  return s.find_first_not_of(" \t") == std::string::npos;
}

// A record without fields counts as empty too, since all_of is true for an empty range.
bool isEmptyRow(const CsvRecord& r) {
  return std::all_of(r.fields.begin(), r.fields.end(), isBlank);
}

// Trims blanks and tabs and lowers ASCII letters only, so "  Line1 " gives "line1" while the bytes
// of other UTF-8 characters stay as they are.
std::string columnName(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::string name = s.substr(first, s.find_last_not_of(" \t") - first + 1);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return name;
}

// Where each of the list's own columns is, and the rest.
struct Columns {
  std::array<std::size_t, 4> at{};
  std::vector<std::pair<std::string, std::size_t>> extra;  // the header's text, column
};

// A list saved as UTF-8 with a byte order mark, then read and saved again in another code
// page, starts with the mark as text: "ï»¿file".
std::string markHint(const CsvRecord& header) {
  const std::string first = header.fields.empty() ? "" : columnName(header.fields[0]);
  for (const char* name : kRecipientColumns) {
    const std::string_view n = name;
    if (first.size() > n.size() && first.ends_with(n) &&
        static_cast<unsigned char>(first[0]) >= 0x80)
      return "; the first column's name has " +
             quotedInput(first.substr(0, first.size() - n.size())) + " before \"" + name +
             "\", most likely a byte order mark saved as text: save the list as UTF-8 (a "
             "spreadsheet's \"CSV UTF-8\")";
  }
  return {};
}

// Positions are stored in the order of kRecipientColumns. The header
// "Line1,Email,file,line3,line2" gives at = {2, 0, 4, 3} and extra = {("Email", 1)}. Extra names
// keep their spelling and may repeat; only the four own columns must be unique.
Columns findColumns(const CsvRecord& header) {
  std::array<std::optional<std::size_t>, 4> found;
  Columns c;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = columnName(header.fields[i]);
    const auto own = std::find(kRecipientColumns.begin(), kRecipientColumns.end(), name);
    if (own == kRecipientColumns.end()) {
      c.extra.emplace_back(header.fields[i], i);
      continue;
    }
    auto& slot = found[own - kRecipientColumns.begin()];
    if (slot)
      throw ListError("row " + std::to_string(header.row) + ": the header names the column \"" +
                      name + "\" twice");
    slot = i;
  }
  // Gathers every missing name first, so that one error tells them all; a comma in the text means
  // more than one and selects the plural.
  std::string missing;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k])
      c.at[k] = *found[k];
    else
      missing += std::string(missing.empty() ? "" : ", ") + kRecipientColumns[k];
  }
  if (!missing.empty())
    throw ListError("row " + std::to_string(header.row) + ": the header lacks the column" +
                    (missing.find(',') != std::string::npos ? "s " : " ") + missing +
                    " (a list's first row names its columns: file, line1, line2, "
                    "line3, and any of your own)" +
                    markHint(header));
  return c;
}

}  // namespace

std::vector<Recipient> readRecipientList(std::string_view text) {
  // Without a byte order mark, UTF-16 still shows itself by the zero bytes beside its ASCII
  // characters, so a zero byte in the first line is enough.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
      text.substr(0, text.find('\n')).find('\0') != std::string_view::npos)
    throw ListError("the list is UTF-16 text; save it as UTF-8 (a spreadsheet's \"CSV UTF-8\")");
  std::optional<Columns> columns;
  std::size_t fields = 0;
  const auto field = [](const CsvRecord& r, std::size_t i) {
    return i < r.fields.size() ? r.fields[i] : std::string();
  };
  std::vector<Recipient> list;
  readCsvRecords(text, {kMaxColumns, kMaxRowBytes, true}, [&](CsvRecord&& row) {
    // Skipped before the header is looked for, so blank rows may stand above it; they take no
    // index and do not count towards the limits.
    if (isEmptyRow(row)) return;
    if (!columns) {
      columns = findColumns(row);
      return;
    }
    // Tested before the row is added: the 25,000th recipient passes, the next one throws.
    if (list.size() == kMaxRows)
      throw ListError("row " + std::to_string(row.row) + ": more than " + std::to_string(kMaxRows) +
                      " recipients; a list holds at most that many");
    fields += row.fields.size();
    if (fields > kMaxFields)
      throw ListError("row " + std::to_string(row.row) + ": more than " +
                      std::to_string(kMaxFields) +
                      " fields in all; a list holds at most that many");
    Recipient r;
    r.row = row.row;
    r.index = static_cast<int>(list.size());
    r.file = field(row, columns->at[0]);
    // Shifted by one because position 0 is the file column.
    for (int k = 0; k < Message::kLines; ++k) r.lines[k] = field(row, columns->at[k + 1]);
    for (const auto& [name, i] : columns->extra) r.extra.emplace_back(name, field(row, i));
    list.push_back(std::move(r));
  });
  if (!columns)
    throw ListError(
        "no header: a list's first row names its columns: file, line1, line2, "
        "line3, and any of your own");
  return list;
}

}  // namespace yulora
