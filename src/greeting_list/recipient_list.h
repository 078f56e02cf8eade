#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "greeting/message.h"

namespace yulora {

// One row of a greeting list: whom it is for and what their greeting says, as written in the
// list (nothing checked yet).
struct Recipient {
  int row = 0;       // as a spreadsheet numbers it; the header is row 1 or later
  int index = 0;     // its place among the rows, from 0; empty rows are not counted
  std::string file;  // the base name of the greeting's files
  Message lines;     // as the list has them, in UTF-8 (Message::checked keeps them)
  // The further columns, kept for the sender: the header's name and the row's value.
  std::vector<std::pair<std::string, std::string>> extra;
};

// The list's columns by the names in its header (any order, any case): file, line1, line2 and
// line3; any other column is kept as extra. A row shorter than the header leaves the rest empty.
inline constexpr std::array<const char*, 4> kRecipientColumns = {"file", "line1", "line2", "line3"};

// Reads a greeting list written as CSV (see readCsvRecords): a header, then a row for each
// recipient; rows whose fields are all empty or blank are left out. Throws ListError
// when the text is no such list: UTF-16, no header, a column missing or named
// twice, broken quoting, more than 256 columns, a row of more than 64 KB, more than 25,000
// recipients or 250,000 fields in all.
std::vector<Recipient> readRecipientList(std::string_view text);

}  // namespace yulora
