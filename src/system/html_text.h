#pragma once

#include <string>
#include <string_view>

namespace yulora {

// Text as it stands in HTML, in an element or a quoted attribute: & < > " ' escaped, so that
// a list's own words, a name or an address can never open a tag or close an attribute.
std::string htmlText(std::string_view text);

}  // namespace yulora
