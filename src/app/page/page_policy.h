#pragma once

#include <string>
#include <string_view>

namespace yulora {

// What the page's Content-Security-Policy names a script or a style by: 'sha256-…' of its
// text, the only way either may run.
std::string policySource(std::string_view text);

// The sources of every element of the page written exactly as `open` … `close` (such as
// "<script>" … "</script>"), each once, in the page's order, separated by blanks.
std::string policySources(std::string_view page, std::string_view open, std::string_view close);

}  // namespace yulora
