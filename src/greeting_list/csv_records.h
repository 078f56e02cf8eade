#pragma once

#include <cstddef>
#include <functional>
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

// How a text is read: what one record may hold, so that a text of any shape within its size
// is read in bounded memory, and whether a byte order mark at the start of a row is dropped
// (one left where two exported lists were joined; a file this program wrote keeps every
// field as it was).
struct CsvReading {
  std::size_t fields = 1024;
  std::size_t bytes = std::size_t{1} << 20;
  bool dropRowMarks = false;
};

// The records of a CSV text as spreadsheets write it: fields in double quotes may hold commas,
// line breaks and doubled quotes; lines end in CR LF, LF or CR; a leading byte order mark is
// dropped; blanks around a field are kept. Empty lines are no record. Each record is handed to
// `take` as it ends. Throws ListError naming the row where the text breaks those
// rules or a record goes past the limits.
void readCsvRecords(std::string_view text, const CsvReading& reading,
                    const std::function<void(CsvRecord&&)>& take);

// All the records at once.
std::vector<CsvRecord> readCsvRecords(std::string_view text, const CsvReading& reading = {});

// One line of CSV ending in CR LF: every field in quotes, so that any text comes back whole.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace yulora
