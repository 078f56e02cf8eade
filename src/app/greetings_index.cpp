/*
 * Builds the HTML index of a greetings run, pairing each planned row with its outcome, and
 * recognises such an index by its opening text. Text from the list is escaped on its way into the
 * page, and file names are first percent-encoded as relative links. The page is assembled as one
 * string and returned; nothing is written to disk here.
 */
#include "app/greetings_index.h"

#include <cstdio>

namespace yulora {

namespace {

// Both kinds of quote are escaped as well, so the result fits inside an attribute value as well as
// between tags. Working through the input once keeps the ampersands it adds from being escaped
// again.
std::string html(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A file name as a relative link: everything but plain letters, digits and -._~ escaped, so
// that no name reads as a scheme, a query or a fragment.
std::string link(const std::string& name) {
  std::string out;
  // The unsigned type matters for %02X: a negative char would be widened and print as eight hex
  // digits. As it is, a byte gives a percent sign and two digits, which with the terminator fills
  // hex exactly. "a b.html" becomes "./a%20b.html".
  for (unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return "./" + out;
}

// The text is not yet escaped; the caller passes it through html(), since problem and why may hold
// any characters.
std::string statusText(const RowPlan& p, const RowOutcome& o, int shardCount) {
  switch (o.status) {
    case RowStatus::Made:
      return "made";
    case RowStatus::UpToDate:
      return "up to date";
    case RowStatus::Bad:
      return "bad row: " + p.problem;
    case RowStatus::Failed:
      return "failed: " + o.why;
    case RowStatus::NotMade:
      return "not made yet: the run was stopped";
    case RowStatus::OtherRun:
      // Names the share that covers this row: with 4 shards, the row at place 6 belongs to "2/4".
      return "for the run with --shard " + std::to_string(p.recipient.index % shardCount) + "/" +
             std::to_string(shardCount);
  }
  return {};
}

// The names returned must match the class selectors in the page's style block. The default covers
// rows that were not made and rows left to another shard.
const char* statusClass(RowStatus s) {
  switch (s) {
    case RowStatus::Made:
    case RowStatus::UpToDate:
      return "done";
    case RowStatus::Bad:
    case RowStatus::Failed:
      return "failed";
    default:
      return "waiting";
  }
}

}  // namespace

namespace {

// How every index begins, up to the list's name.
constexpr std::string_view kIndexHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Greetings: ";

}  // namespace

// The test is an exact match with the text the page builder starts with. Changing kIndexHead
// therefore means that indexes written before the change are no longer recognised.
bool isGreetingsIndex(std::string_view head) {
  return head.starts_with(kIndexHead);
}

// The two vectors run in parallel: outcomes[i] describes plans[i], so outcomes needs at least as
// many entries as plans.
std::string greetingsIndexPage(const std::string& listName, const std::vector<RowPlan>& plans,
                               const std::vector<RowOutcome>& outcomes, int shardCount) {
  std::vector<std::string> extraNames;
  // Column headings come from the first row alone, so the rows must carry the same extra columns
  // in the same order for the cells to line up. An empty list gives no extra headings.
  if (!plans.empty())
    for (const auto& [name, value] : plans.front().recipient.extra) extraNames.push_back(name);
  int done = 0, failed = 0;
  for (const RowOutcome& o : outcomes) {
    // The comparison adds 0 or 1. Rows not made yet or left to another shard count in neither
    // total, so the two can sum to less than the number of rows.
    done += o.status == RowStatus::Made || o.status == RowStatus::UpToDate;
    failed += o.status == RowStatus::Bad || o.status == RowStatus::Failed;
  }

  std::string page =
      std::string(kIndexHead) + html(listName) +
      "</title>\n"
      "<style>\nbody{font-family:sans-serif;margin:1.5em}\n"
      "table{border-collapse:collapse}\ntd,th{border:1px solid #bbb;padding:.3em .6em;"
      "text-align:left;vertical-align:top}\n.done{color:#060}\n.failed{color:#a00}\n"
      ".waiting{color:#666}\n</style>\n</head>\n<body>\n"
      "<h1>Greetings: " +
      html(listName) + "</h1>\n<p>" + std::to_string(plans.size()) +
      " rows: " + std::to_string(done) + " ready, " + std::to_string(failed) +
      " failed.</p>\n<table>\n<tr><th>row</th><th>file</th><th>message</th>";
  for (const std::string& n : extraNames) page += "<th>" + html(n) + "</th>";
  page += "<th>greeting</th><th>status</th></tr>\n";

  for (std::size_t i = 0; i < plans.size(); ++i) {
    const RowPlan& p = plans[i];
    const RowOutcome& o = outcomes[i];
    const Recipient& r = p.recipient;
    page += "<tr><td>" + std::to_string(r.row) + "</td><td>" + html(r.file) + "</td><td>";
    // A row with a problem shows the recipient's own lines instead of the planned ones, so the
    // reader sees the text that belongs to the refusal.
    const Message& lines = p.problem.empty() ? p.lines : r.lines;
    for (int k = 0; k < Message::kLines; ++k) page += (k ? "<br>" : "") + html(lines[k]);
    page += "</td>";
    for (const auto& [name, value] : r.extra) page += "<td>" + html(value) + "</td>";
    page += "<td>";
    const bool ready = o.status == RowStatus::Made || o.status == RowStatus::UpToDate;
    for (const PlannedOutput& out : p.outputs) {
      // A row that is ready links all its outputs. Otherwise an output is linked only if it was
      // already up to date, so a row whose video failed can still offer its page.
      if (!ready && !out.upToDate) continue;
      page += "<a href=\"" + html(link(out.name)) + "\">" +
              (out.kind == GreetingKind::Page ? "page" : "video") + "</a> ";
    }
    page += "</td><td class=\"" + std::string(statusClass(o.status)) + "\">" +
            html(statusText(p, o, shardCount)) + "</td></tr>\n";
  }
  return page + "</table>\n</body>\n</html>\n";
}

}  // namespace yulora
