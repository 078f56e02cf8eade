/*
 * Reports how a run ended for its rows, as CSV and as lines of counts. greetingsResults and
 * countResults both walk plans and outcomes by the same index, leave out rows of other shares and
 * take their reasons from reasonOf. countResults groups refused and failed rows by reasonKind, and
 * countLines turns those groups into text.
 */
#include "greeting_list/greetings_results.h"

#include <algorithm>

#include "greeting_list/csv_records.h"

namespace yulora {

const char* stateName(RowStatus status) {
  switch (status) {
    case RowStatus::Made:
      return "made";
    case RowStatus::UpToDate:
      return "up to date";
    case RowStatus::Bad:
      return "refused";
    case RowStatus::Failed:
      return "failed";
    case RowStatus::NotMade:
    case RowStatus::OtherRun:
      break;
  }
  return "not made yet";
}

std::string reasonOf(const RowPlan& plan, const RowOutcome& outcome) {
  switch (outcome.status) {
    case RowStatus::Bad:
      return plan.problem;
    case RowStatus::Failed:
    case RowStatus::NotMade:
      return outcome.why;
    default:
      return {};
  }
}

namespace {

const std::vector<std::string> kResultsColumns = {"row", "file", "state", "reason"};

}  // namespace

bool isGreetingsResults(std::string_view head) {
  std::string line = csvLine(kResultsColumns);
  // Cuts the two characters of the line ending, so that a header with further columns still
  // matches; a head shorter than these four names does not.
  line.resize(line.size() - 2);  // the list's own columns may follow
  return head.starts_with(line);
}

std::string greetingsResults(const std::vector<RowPlan>& plans,
                             const std::vector<RowOutcome>& outcomes) {
  std::vector<std::string> fields = kResultsColumns;
  // The extra column names come from the first row alone, even one of another share, so every row
  // must carry the same extra columns in the same order for the values to line up.
  if (!plans.empty())
    for (const auto& [name, value] : plans.front().recipient.extra) fields.push_back(name);
  std::string text = csvLine(fields);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const RowPlan& p = plans[i];
    if (!p.inShard) continue;
    fields = {std::to_string(p.recipient.row), p.recipient.file, stateName(outcomes[i].status),
              reasonOf(p, outcomes[i])};
    for (const auto& [name, value] : p.recipient.extra) fields.push_back(value);
    text += csvLine(fields);
  }
  return text;
}

// Scans once from left to right: 'the file name "anna" is taken by row 12' becomes 'the file name
// "…" is taken by row N'. A quote with no partner leaves the rest of the reason as it stands.
std::string reasonKind(const std::string& reason) {
  std::string kind;
  for (std::size_t i = 0; i < reason.size();) {
    const char c = reason[i];
    if (c == '"') {
      const std::size_t close = reason.find('"', i + 1);
      if (close == std::string::npos) return kind + reason.substr(i);
      kind += "\"…\"";
      i = close + 1;
    } else if (c >= '0' && c <= '9') {
      kind += 'N';
      while (i < reason.size() && reason[i] >= '0' && reason[i] <= '9') ++i;
    } else if (c == '/' && (kind.empty() || kind.back() == ' ')) {
      // A slash starts a path only at the beginning or after a space, so "and/or" stays whole. The
      // path ends at a space or a colon, which keeps the text that follows it.
      kind += "…";
      while (i < reason.size() && reason[i] != ' ' && reason[i] != ':') ++i;
    } else {
      kind += c;
      ++i;
    }
  }
  return kind;
}

int ResultCounts::rows() const {
  int n = 0;
  for (const auto& [state, count] : byState) n += count;
  return n;
}

int ResultCounts::of(RowStatus s) const {
  const auto at = byState.find(s);
  return at == byState.end() ? 0 : at->second;
}

ResultCounts countResults(const std::vector<RowPlan>& plans,
                          const std::vector<RowOutcome>& outcomes) {
  ResultCounts c;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (!plans[i].inShard) continue;
    const RowStatus s = outcomes[i].status;
    ++c.byState[s];
    // The status is part of the key, so refused and failed rows with the same wording are counted
    // apart.
    if (s == RowStatus::Bad || s == RowStatus::Failed)
      ++c.byReason[{s, reasonKind(reasonOf(plans[i], outcomes[i]))}];
  }
  return c;
}

std::vector<std::string> countLines(const ResultCounts& counts) {
  std::string total = std::to_string(counts.rows()) + " rows";
  const char* sep = ": ";
  for (RowStatus s : {RowStatus::Made, RowStatus::UpToDate, RowStatus::NotMade, RowStatus::Bad,
                      RowStatus::Failed}) {
    if (counts.of(s) == 0) continue;
    total += sep + std::to_string(counts.of(s)) + " " + stateName(s);
    sep = ", ";
  }
  std::vector<std::string> lines = {total};
  std::vector<std::pair<int, std::string>> reasons;
  // Counts are negated so that an ascending sort puts the largest first and orders equal counts by
  // their text; the sign is turned back when the line is written.
  for (const auto& [key, n] : counts.byReason)
    reasons.emplace_back(-n, std::string(stateName(key.first)) + ": " + key.second);
  std::sort(reasons.begin(), reasons.end());
  for (const auto& [n, text] : reasons) lines.push_back(std::to_string(-n) + " " + text);
  return lines;
}

std::filesystem::path resultsPath(const std::filesystem::path& dir, int shardIndex,
                                  int shardCount) {
  return runFilePath(dir, "results", ".csv", shardIndex, shardCount);
}

}  // namespace yulora
