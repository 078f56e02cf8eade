#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// One record of a CSV text and its row as a spreadsheet numbers it (the first is 1): a field
// holding line breaks is still one row, and an empty line is a row of its own.
struct CsvRecord {
  int row = 0;
  std::vector<std::string> fields;
};

// The records of a CSV text as spreadsheets write it: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in CR LF, LF or CR; a leading byte order mark is
// dropped; blanks around a field are kept. Empty lines are no record. Throws ProgramExit
// (kExitError) naming the row where the text breaks those rules.
std::vector<CsvRecord> readCsvRecords(std::string_view text);

// One line of CSV ending in CR LF: every field in quotes, so that any text comes back whole.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace yulora
