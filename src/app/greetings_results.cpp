/*
 * Reports how the rows of a list fared, as a CSV table and as counts by state and reason. Outcome
 * i belongs to plan i, so there must be an outcome for each plan. Rows outside this run's shard
 * are left out of both reports, and both take their reasons from reasonOf, so the same wording is
 * written and counted.
 */
#include "app/greetings_results.h"

#include "app/csv_records.h"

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
      // The reason of a refused row is in its plan, not in its outcome.
      return plan.problem;
    case RowStatus::Failed:
    case RowStatus::NotMade:
      return outcome.why;
    default:
      return {};
  }
}

std::string greetingsResults(const std::vector<RowPlan>& plans,
                             const std::vector<RowOutcome>& outcomes) {
  std::vector<std::string> fields = {"row", "file", "state", "reason"};
  // The first plan names the extra columns for the whole table, so all recipients need the same
  // extras in the same order.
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

int ResultCounts::of(RowStatus s) const {
  const auto at = byState.find(s);
  // A state no row has is missing from the map and counts as 0.
  return at == byState.end() ? 0 : at->second;
}

ResultCounts countResults(const std::vector<RowPlan>& plans,
                          const std::vector<RowOutcome>& outcomes) {
  ResultCounts c;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (!plans[i].inShard) continue;
    const RowStatus s = outcomes[i].status;
    ++c.byState[s];
    // Rows with the same state and the same text share one entry: two alike count 2.
    if (s == RowStatus::Bad || s == RowStatus::Failed)
      ++c.byReason[{s, reasonOf(plans[i], outcomes[i])}];
  }
  return c;
}

std::filesystem::path resultsPath(const std::filesystem::path& dir, int shardIndex,
                                  int shardCount) {
  if (shardCount <= 1) return dir / "results.csv";
  return dir /
         ("results-" + std::to_string(shardIndex) + "-of-" + std::to_string(shardCount) + ".csv");
}

}  // namespace yulora
