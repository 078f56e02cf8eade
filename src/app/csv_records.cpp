#include "app/csv_records.h"

#include <csv.h>

#include "system/program_exit.h"

namespace yulora {

namespace {

// Every unquoted CR and LF is reported (CSV_REPALL_NL), so the rows are counted as a
// spreadsheet counts them: a line end is CR LF, LF or CR alone, and an empty line is a row.
struct Collected {
  std::vector<CsvRecord> records;
  CsvRecord current;
  int rowsEnded = 0;
  int lastEnd = 0;  // the character that ended the last row or empty line
};

void onField(void* text, std::size_t size, void* data) {
  auto& c = *static_cast<Collected*>(data);
  c.current.fields.emplace_back(static_cast<const char*>(text), size);
}

void onRecordEnd(int end, void* data) {
  auto& c = *static_cast<Collected*>(data);
  const bool emptyLine = c.current.fields.empty();
  // The LF of a CR LF comes as an empty line of its own.
  const bool secondHalf = emptyLine && end == '\n' && c.lastEnd == '\r';
  if (!emptyLine) {
    c.current.row = c.rowsEnded + 1;
    c.records.push_back(std::move(c.current));
    c.current = {};
  }
  if (!secondHalf && end != -1) ++c.rowsEnded;
  c.lastEnd = end;
}

// Blanks belong to the field: a line may begin or end with one.
int noSpaces(unsigned char) {
  return 0;
}

class Parser {
 public:
  Parser() {
    if (csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0)
      throw ProgramExit{kExitError, "out of memory reading the list"};
    csv_set_space_func(&p_, noSpaces);
  }
  ~Parser() { csv_free(&p_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &p_; }

 private:
  csv_parser p_{};
};

[[noreturn]] void brokenAt(int row, const std::string& why) {
  throw ProgramExit{kExitError, "row " + std::to_string(row) + ": " + why};
}

}  // namespace

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser parser;
  Collected c;
  if (csv_parse(parser.get(), text.data(), text.size(), onField, onRecordEnd, &c) != text.size())
    brokenAt(c.rowsEnded + 1,
             csv_error(parser.get()) == CSV_EPARSE
                 ? "a quote inside a field that does not start with one, or text after "
                   "a closing quote (a quote in a field is written twice, in a field "
                   "that is in quotes)"
                 : "the list is too big to read");
  if (csv_fini(parser.get(), onField, onRecordEnd, &c) != 0)
    brokenAt(c.rowsEnded + 1, "a field opens a quote that is never closed");
  return std::move(c.records);
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) {
    // Even an empty field adds its two quotes, so the line is empty only before the first field.
    if (!line.empty()) line += ',';
    // Room for the worst case, every character a doubled quote plus the two around them: 3
    // characters need at most 8 bytes.
    std::string quoted(f.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
    line += quoted;
  }
  return line + "\r\n";
}

}  // namespace yulora
