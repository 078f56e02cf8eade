#pragma once

#include <string>

namespace yulora {

// What became of one row of a greeting list.
enum class RowStatus {
  Made,      // made by this run
  UpToDate,  // already there
  Bad,       // refused: the row cannot be made as written (RowPlan::problem says why)
  Failed,    // making it failed
  NotMade,   // not made yet: the run has not come to it, or was stopped before it
  OtherRun,  // another share of the list is to make it
};

struct RowOutcome {
  RowStatus status = RowStatus::NotMade;
  std::string why;  // for a failure
};

// The state as the results and the index name it: "made", "up to date", "refused", "failed",
// "not made yet".
const char* stateName(RowStatus status);

}  // namespace yulora
