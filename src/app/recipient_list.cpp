/*
 * Turns the text of a CSV list into recipients. The first row that is not empty is the header;
 * findColumns works out from it where each needed column stands, and every later row is read
 * through those positions, so the columns may come in any order. Mistakes in the header end the
 * program with a message that names the row.
 */
#include "app/recipient_list.h"

#include <algorithm>
#include <optional>

#include "app/csv_records.h"
#include "system/program_exit.h"

namespace yulora {

namespace {

bool isBlank(const std::string& s) {
  return s.find_first_not_of(" \t") == std::string::npos;
}

// A record without fields is empty too, since all_of holds for an empty range.
bool isEmptyRow(const CsvRecord& r) {
  return std::all_of(r.fields.begin(), r.fields.end(), isBlank);
}

// Makes header names comparable: " Line1 " becomes "line1". Only the letters A to Z are lowered,
// whatever the locale.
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
  // In the order of kRecipientColumns: the file first, then the message's lines.
  std::array<std::size_t, 4> at{};
  std::vector<std::pair<std::string, std::size_t>> extra;  // the header's text, column
};

// Returns only when all four columns were found, so the positions in at can be used unchecked.
Columns findColumns(const CsvRecord& header) {
  std::array<std::optional<std::size_t>, 4> found;
  Columns c;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string name = columnName(header.fields[i]);
    const auto own = std::find(kRecipientColumns.begin(), kRecipientColumns.end(), name);
    // An unknown column is the user's own and keeps its header text as written, neither trimmed
    // nor lowered; two of the same name are both kept.
    if (own == kRecipientColumns.end()) {
      c.extra.emplace_back(header.fields[i], i);
      continue;
    }
    auto& slot = found[own - kRecipientColumns.begin()];
    // Names are compared after columnName, so "File" and "FILE" are the same column twice.
    if (slot)
      throw ProgramExit{kExitError, "row " + std::to_string(header.row) +
                                        ": the header names the column \"" + name + "\" twice"};
    slot = i;
  }
  std::string missing;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k])
      c.at[k] = *found[k];
    else
      missing += std::string(missing.empty() ? "" : ", ") + kRecipientColumns[k];
  }
  if (!missing.empty())
    throw ProgramExit{kExitError,
                      "row " + std::to_string(header.row) + ": the header lacks the column" +
                          (missing.find(',') != std::string::npos ? "s " : " ") + missing +
                          " (a list's first row names its columns: file, line1, line2, "
                          "line3, and any of your own)"};
  return c;
}

}  // namespace

std::vector<Recipient> readRecipientList(std::string_view text) {
  const std::vector<CsvRecord> records = readCsvRecords(text);
  auto row = std::find_if_not(records.begin(), records.end(), isEmptyRow);
  if (row == records.end())
    throw ProgramExit{kExitError,
                      "no header: a list's first row names its columns: file, line1, line2, "
                      "line3, and any of your own"};
  const Columns columns = findColumns(*row);
  // A row may be shorter than the header: its missing fields read as empty.
  const auto field = [](const CsvRecord& r, std::size_t i) {
    return i < r.fields.size() ? r.fields[i] : std::string();
  };
  std::vector<Recipient> list;
  for (++row; row != records.end(); ++row) {
    if (isEmptyRow(*row)) continue;
    Recipient r;
    r.row = row->row;
    // Counts only the recipients kept, from 0, while row is the number the CSV reader gave, so the
    // two part at empty rows.
    r.index = static_cast<int>(list.size());
    r.file = field(*row, columns.at[0]);
    for (int k = 0; k < Message::kLines; ++k) r.lines[k] = field(*row, columns.at[k + 1]);
    for (const auto& [name, i] : columns.extra) r.extra.emplace_back(name, field(*row, i));
    list.push_back(std::move(r));
  }
  return list;
}

}  // namespace yulora
