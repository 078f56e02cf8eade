#include "app/csv_records.h"

#include <csv.h>

#include <exception>

#include "system/program_exit.h"

namespace yulora {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::exception_ptr brokenRow(int line, const std::string& why) {
  return std::make_exception_ptr(
      ProgramExit{kExitError, "line " + std::to_string(line) + ": " + why});
}

struct Collected {
  const CsvLimits* limits;
  const std::function<void(CsvRecord&&)>* take;
  CsvRecord current;
  bool inRecord = false;
  std::size_t recordBytes = 0;  // fed since the record began
  std::size_t fieldBytes = 0;   // in the record's fields so far
  std::exception_ptr failure;   // held until the parser returns
};

void onField(void* text, std::size_t size, void* data) {
  auto& c = *static_cast<Collected*>(data);
  if (c.failure) return;
  c.fieldBytes += size;
  if (c.current.fields.size() == c.limits->fields)
    c.failure = brokenRow(c.current.line, "a row of more than " + std::to_string(c.limits->fields) +
                                              " fields; a row holds at most that many");
  else if (c.fieldBytes > c.limits->bytes)
    c.failure =
        brokenRow(c.current.line, "a row of more than " + std::to_string(c.limits->bytes / 1024) +
                                      " KB; a row holds at most that");
  else
    c.current.fields.emplace_back(static_cast<const char*>(text), size);
}

void onRecordEnd(int, void* data) {
  auto& c = *static_cast<Collected*>(data);
  if (!c.failure) {
    try {
      (*c.take)(std::move(c.current));
    } catch (...) {
      c.failure = std::current_exception();
    }
  }
  c.current = {};
  c.inRecord = false;
  c.fieldBytes = 0;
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

void readCsvRecords(std::string_view text, const CsvLimits& limits,
                    const std::function<void(CsvRecord&&)>& take) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Parser parser;
  Collected c;
  c.limits = &limits;
  c.take = &take;
  // Fed a line at a time, so that each record knows the line it starts on.
  int line = 1;
  for (std::size_t at = 0; at < text.size(); ++line) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    std::string_view chunk = text.substr(at, end - at);
    if (!c.inRecord && chunk.starts_with(kByteOrderMark))
      chunk.remove_prefix(kByteOrderMark.size());
    if (!c.inRecord && !isEmptyLine(chunk)) {
      c.inRecord = true;
      c.current.line = line;
      c.recordBytes = 0;
    }
    if (csv_parse(parser.get(), chunk.data(), chunk.size(), onField, onRecordEnd, &c) !=
        chunk.size())
      brokenAt(line, csv_error(parser.get()) == CSV_EPARSE
                         ? "a quote inside a field that does not start with one, or text after "
                           "a closing quote (a quote in a field is written twice, in a field "
                           "that is in quotes)"
                         : "the list is too big to read");
    if (c.failure) std::rethrow_exception(c.failure);
    // A field in quotes over many lines is held by the parser until it ends.
    c.recordBytes += chunk.size();
    if (c.inRecord && c.recordBytes > limits.bytes)
      brokenAt(c.current.line, "a row of more than " + std::to_string(limits.bytes / 1024) +
                                   " KB; a row holds at most that");
    at = end;
  }
  if (csv_fini(parser.get(), onField, onRecordEnd, &c) != 0)
    brokenAt(c.current.line, "a field opens a quote that is never closed");
  if (c.failure) std::rethrow_exception(c.failure);
}

std::vector<CsvRecord> readCsvRecords(std::string_view text, const CsvLimits& limits) {
  std::vector<CsvRecord> records;
  readCsvRecords(text, limits, [&](CsvRecord&& r) { records.push_back(std::move(r)); });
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
