#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "greeting_list/greetings_plan.h"
#include "greeting_list/row_outcome.h"

namespace yulora {

// The sender's page: every row of the list, its message and own columns, a link to each of
// its greetings in the folder, and what became of it. Everything taken from the list is
// written as text, never as markup. outcomes go with plans, one for one.
std::string greetingsIndexPage(const std::string& listName, const std::vector<RowPlan>& plans,
                               const std::vector<RowOutcome>& outcomes, int shardCount);

// Whether a file that begins with `head` is an index this program wrote (so a run may replace it).
bool isGreetingsIndex(std::string_view head);

}  // namespace yulora
