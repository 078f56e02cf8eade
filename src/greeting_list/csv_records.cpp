#include "greeting_list/csv_records.h"

#include <csv.h>

#include <exception>

#include "greeting_list/list_errors.h"

namespace yulora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The text goes to the parser this much at a time, so that a field that never ends is seen
// growing past the limit.
constexpr std::size_t kChunk = 64 * 1024;

std::exception_ptr brokenRow(int row, const std::string& why) {
  return std::make_exception_ptr(ListError("row " + std::to_string(row) + ": " + why));
}

std::exception_ptr tooManyFields(int row, std::size_t most) {
  return brokenRow(
      row, "a row of more than " + std::to_string(most) + " fields; a row holds at most that many");
}

std::exception_ptr tooLong(int row, std::size_t most) {
  return brokenRow(
      row, "a row of more than " + std::to_string(most / 1024) + " KB; a row holds at most that");
}

// Every unquoted CR and LF is reported (CSV_REPALL_NL), so the rows are counted as a
// spreadsheet counts them: a line end is CR LF, LF or CR alone, and an empty line is a row.
struct Collected {
  const CsvReading* reading;
  const std::function<void(CsvRecord&&)>* take;
  CsvRecord current;
  std::size_t fieldBytes = 0;  // in the record's fields so far
  int rowsEnded = 0;
  int lastEnd = 0;             // the character that ended the last row or empty line
  std::exception_ptr failure;  // held until the parser returns
};

void onField(void* text, std::size_t size, void* data) {
  auto& c = *static_cast<Collected*>(data);
  if (c.failure) return;
  std::string_view field(static_cast<const char*>(text), size);
  if (c.reading->dropRowMarks && c.current.fields.empty() && field.starts_with(kByteOrderMark))
    field.remove_prefix(kByteOrderMark.size());
  c.fieldBytes += field.size();
  if (c.current.fields.size() == c.reading->fields)
    c.failure = tooManyFields(c.rowsEnded + 1, c.reading->fields);
  else if (c.fieldBytes > c.reading->bytes)
    c.failure = tooLong(c.rowsEnded + 1, c.reading->bytes);
  else
    c.current.fields.emplace_back(field);
}

void onRecordEnd(int end, void* data) {
  auto& c = *static_cast<Collected*>(data);
  const bool emptyLine = c.current.fields.empty();
  // The LF of a CR LF comes as an empty line of its own.
  const bool secondHalf = emptyLine && end == '\n' && c.lastEnd == '\r';
  if (!emptyLine) {
    c.current.row = c.rowsEnded + 1;
    if (!c.failure) {
      try {
        (*c.take)(std::move(c.current));
      } catch (...) {
        c.failure = std::current_exception();
      }
    }
    c.current = {};
  }
  c.fieldBytes = 0;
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
      throw ListError("out of memory reading the list");
    csv_set_space_func(&p_, noSpaces);
  }
  ~Parser() { csv_free(&p_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  csv_parser* get() { return &p_; }
  // The bytes of the field the parser is still gathering.
  std::size_t fieldSoFar() const { return p_.entry_pos; }

 private:
  csv_parser p_{};
};

[[noreturn]] void brokenAt(int row, const std::string& why) {
  throw ListError("row " + std::to_string(row) + ": " + why);
}

}  // namespace

void readCsvRecords(std::string_view text, const CsvReading& reading,
                    const std::function<void(CsvRecord&&)>& take) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser;
  Collected c;
  c.reading = &reading;
  c.take = &take;
  for (std::size_t at = 0; at < text.size(); at += kChunk) {
    const std::string_view chunk = text.substr(at, kChunk);
    if (csv_parse(parser.get(), chunk.data(), chunk.size(), onField, onRecordEnd, &c) !=
        chunk.size())
      brokenAt(c.rowsEnded + 1,
               csv_error(parser.get()) == CSV_EPARSE
                   ? "a quote inside a field that does not start with one, or text after "
                     "a closing quote (a quote in a field is written twice, in a field "
                     "that is in quotes)"
                   : "the list is too big to read");
    if (!c.failure && c.fieldBytes + parser.fieldSoFar() > reading.bytes)
      c.failure = tooLong(c.rowsEnded + 1, reading.bytes);
    if (c.failure) std::rethrow_exception(c.failure);
  }
  if (csv_fini(parser.get(), onField, onRecordEnd, &c) != 0)
    brokenAt(c.rowsEnded + 1, "a field opens a quote that is never closed");
  if (c.failure) std::rethrow_exception(c.failure);
}

std::vector<CsvRecord> readCsvRecords(std::string_view text, const CsvReading& reading) {
  std::vector<CsvRecord> records;
  readCsvRecords(text, reading, [&](CsvRecord&& r) { records.push_back(std::move(r)); });
  return records;
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& f : fields) {
    if (!line.empty()) line += ',';
    std::string quoted(f.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), f.data(), f.size()));
    line += quoted;
  }
  return line + "\r\n";
}

}  // namespace yulora
