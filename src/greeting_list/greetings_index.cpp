#include "greeting_list/greetings_index.h"

#include <cstdio>

#include "greeting_list/greetings_results.h"
#include "system/html_text.h"

namespace yulora {

namespace {

// A file name as a relative link: everything but plain letters, digits and -._~ escaped, so
// that no name reads as a scheme, a query or a fragment.
std::string link(const std::string& name) {
  std::string out;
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

std::string statusText(const RowPlan& p, const RowOutcome& o, int shardCount) {
  if (o.status == RowStatus::OtherRun)
    return "for the run with --shard " + std::to_string(p.recipient.index % shardCount) + "/" +
           std::to_string(shardCount);
  const std::string why = reasonOf(p, o);
  return stateName(o.status) + (why.empty() ? "" : ": " + why);
}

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

bool toLookAt(RowStatus s) {
  return s == RowStatus::Bad || s == RowStatus::Failed;
}

std::string tableHead(const std::vector<std::string>& extraNames) {
  std::string head = "<table>\n<tr><th>row</th><th>file</th><th>message</th>";
  for (const std::string& n : extraNames) head += "<th>" + htmlText(n) + "</th>";
  return head + "<th>greeting</th><th>status</th></tr>\n";
}

std::string tableRow(const RowPlan& p, const RowOutcome& o, int shardCount) {
  const Recipient& r = p.recipient;
  std::string row =
      "<tr><td>" + std::to_string(r.row) + "</td><td>" + htmlText(r.file) + "</td><td>";
  // A good row's lines as the show draws them; a bad row's as the list gave them.
  for (int k = 0; k < Message::kLines; ++k)
    row += (k ? "<br>" : "") + htmlText(p.problem.empty() ? p.lines.lineText(k) : r.lines[k]);
  row += "</td>";
  for (const auto& [name, value] : r.extra) row += "<td>" + htmlText(value) + "</td>";
  row += "<td>";
  const bool ready = o.status == RowStatus::Made || o.status == RowStatus::UpToDate;
  if (ready && !p.link.empty()) row += "<a href=\"" + htmlText(p.link) + "\">link</a> ";
  for (const PlannedOutput& out : p.outputs) {
    if (!ready && !out.upToDate) continue;
    row += "<a href=\"" + htmlText(link(out.name)) + "\">" +
           (out.kind == GreetingKind::Page ? "page" : "video") + "</a> ";
  }
  return row + "</td><td class=\"" + statusClass(o.status) + "\">" +
         htmlText(statusText(p, o, shardCount)) + "</td></tr>\n";
}

// The counts at the top: the whole list by state, then the refused and failed rows by kind of
// reason, each a link to the rows to look at.
std::string countsPart(const std::vector<RowPlan>& plans, const std::vector<RowOutcome>& outcomes) {
  std::vector<RowPlan> all = plans;
  for (RowPlan& p : all) p.inShard = true;
  std::vector<RowOutcome> own = outcomes;
  int others = 0;
  for (RowOutcome& o : own)
    if (o.status == RowStatus::OtherRun) ++others, o.status = RowStatus::NotMade;
  const std::vector<std::string> lines = countLines(countResults(all, own));
  std::string part = "<p id=\"counts\">" + htmlText(lines.front());
  if (others > 0) part += " (" + std::to_string(others) + " of them for other runs of the list)";
  part += ".</p>\n";
  if (lines.size() > 1) {
    part += "<ul>\n";
    for (std::size_t i = 1; i < lines.size(); ++i)
      part += "<li><a href=\"#look\">" + htmlText(lines[i]) + "</a></li>\n";
    part += "</ul>\n";
  }
  return part;
}

}  // namespace

namespace {

// How every index begins, up to the list's name.
constexpr std::string_view kIndexHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>Greetings: ";

}  // namespace

bool isGreetingsIndex(std::string_view head) {
  return head.starts_with(kIndexHead);
}

std::string greetingsIndexPage(const std::string& listName, const std::vector<RowPlan>& plans,
                               const std::vector<RowOutcome>& outcomes, int shardCount) {
  std::vector<std::string> extraNames;
  if (!plans.empty())
    for (const auto& [name, value] : plans.front().recipient.extra) extraNames.push_back(name);

  std::string page =
      std::string(kIndexHead) + htmlText(listName) +
      "</title>\n"
      "<style>\nbody{font-family:sans-serif;margin:1.5em}\n"
      "table{border-collapse:collapse}\ntd,th{border:1px solid #bbb;padding:.3em .6em;"
      "text-align:left;vertical-align:top}\n.done{color:#060}\n.failed{color:#a00}\n"
      ".waiting{color:#666}\n</style>\n</head>\n<body>\n"
      "<h1>Greetings: " +
      htmlText(listName) + "</h1>\n" + countsPart(plans, outcomes);

  std::string look;
  for (std::size_t i = 0; i < plans.size(); ++i)
    if (toLookAt(outcomes[i].status)) look += tableRow(plans[i], outcomes[i], shardCount);
  if (!look.empty())
    page += "<h2 id=\"look\">Refused and failed rows</h2>\n" + tableHead(extraNames) + look +
            "</table>\n";
  page += "<h2 id=\"all\">Every row</h2>\n" + tableHead(extraNames);
  for (std::size_t i = 0; i < plans.size(); ++i)
    page += tableRow(plans[i], outcomes[i], shardCount);
  return page + "</table>\n</body>\n</html>\n";
}

}  // namespace yulora
