/*
 * Turns CSV text into records that know their starting line, and writes fields back as quoted
 * lines, with libcsv doing the quoting rules both ways. The reader feeds the parser one line at a
 * time; the parser calls back for each field and each record end, and both callbacks fill the one
 * Collected passed to them. A broken rule ends the reading with a ProgramExit that names a line.
 */
#include "app/csv_records.h"

#include <csv.h>

#include "system/program_exit.h"

namespace yulora {

namespace {

struct Collected {
  std::vector<CsvRecord> records;
  CsvRecord current;
  bool inRecord = false;
};

void onField(void* text, std::size_t size, void* data) {
  auto& c = *static_cast<Collected*>(data);
  c.current.fields.emplace_back(static_cast<const char*>(text), size);
}

void onRecordEnd(int, void* data) {
  auto& c = *static_cast<Collected*>(data);
  c.records.push_back(std::move(c.current));
  // The moved-from record is reset, so the next one starts with no fields and no line number.
  c.current = {};
  c.inRecord = false;
}

// Blanks belong to the field: a line may begin or end with one.
int noSpaces(unsigned char) {
  return 0;
}

bool isEmptyLine(std::string_view line) {
  return line.find_first_not_of("\r\n") == std::string_view::npos;
}

class Parser {
 public:
  Parser() {
    // CSV_STRICT makes a misplaced quote an error, and CSV_STRICT_FINI does the same for a quote
    // still open at the end of the text.
    if (csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI) != 0)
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

[[noreturn]] void brokenAt(int line, const std::string& why) {
  throw ProgramExit{kExitError, "line " + std::to_string(line) + ": " + why};
}

}  // namespace

std::vector<CsvRecord> readCsvRecords(std::string_view text) {
  // Left in place, the mark would stand before the first field's opening quote and strict parsing
  // would refuse it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser parser;
  Collected c;
  // Fed a line at a time, so that each record knows the line it starts on.
  int line = 1;
  for (std::size_t at = 0; at < text.size(); ++line) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::string_view chunk = text.substr(at, end - at);
    if (!c.inRecord && !isEmptyLine(chunk)) {
      c.inRecord = true;
      c.current.line = line;
    }
    if (csv_parse(parser.get(), chunk.data(), chunk.size(), onField, onRecordEnd, &c) !=
        chunk.size())
      brokenAt(line, csv_error(parser.get()) == CSV_EPARSE
                         ? "a quote inside a field that does not start with one, or text after "
                           "a closing quote (a quote in a field is written twice, in a field "
                           "that is in quotes)"
                         : "the list is too big to read");
    at = end;
  }
  // Finishing also delivers a last record that has no line break after it.
  if (csv_fini(parser.get(), onField, onRecordEnd, &c) != 0)
    brokenAt(c.current.line, "a field opens a quote that is never closed");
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
