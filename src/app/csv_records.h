#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yulora {

// One record of a CSV text and the line of the text it starts on (the first line is 1).
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// The records of a CSV text as spreadsheets write it: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in CR LF or LF; a leading byte order mark is
// dropped; blanks around a field are kept. Empty lines are no record. Throws ProgramExit
// (kExitError) naming the line where the text breaks those rules.
std::vector<CsvRecord> readCsvRecords(std::string_view text);

// One line of CSV ending in CR LF: every field in quotes, so that any text comes back whole.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace yulora
