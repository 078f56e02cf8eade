#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "greeting_list/greetings_plan.h"
#include "greeting_list/row_outcome.h"

namespace yulora {

// What a run says of each of its rows, for a job runner or a spreadsheet: its row number,
// file, state and reason, then the list's own columns. Rows left to other shares of the list
// are not in it (their run's results are). outcomes go with plans, one for one.
std::string greetingsResults(const std::vector<RowPlan>& plans,
                             const std::vector<RowOutcome>& outcomes);

// Whether a file that begins with `head` is results this program wrote (so a run may replace
// it).
bool isGreetingsResults(std::string_view head);

// Why a row is in the state it is in; empty for a row made or up to date.
std::string reasonOf(const RowPlan& plan, const RowOutcome& outcome);

// A reason with what differs from row to row left out (a quoted name or letter, a number, a
// path), so that rows refused or failed for one cause are counted together.
std::string reasonKind(const std::string& reason);

// How many rows are in each state, and for the refused and failed ones how many for each kind
// of reason, over the rows a run is to make (not those of other shares).
struct ResultCounts {
  std::map<RowStatus, int> byState;
  std::map<std::pair<RowStatus, std::string>, int> byReason;
  int of(RowStatus s) const;
  int rows() const;
};
ResultCounts countResults(const std::vector<RowPlan>& plans,
                          const std::vector<RowOutcome>& outcomes);

// The counts as lines of text: "40 rows: 35 made, 3 up to date, 2 refused", then a line for
// each kind of reason, the most common first.
std::vector<std::string> countLines(const ResultCounts& counts);

// results.csv, or for one share of a list results-I-of-N.csv, so that shares sharing the
// folder never write the same file.
std::filesystem::path resultsPath(const std::filesystem::path& dir, int shardIndex, int shardCount);

}  // namespace yulora
