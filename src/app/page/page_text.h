#pragma once

#include <string>
#include <string_view>

namespace yulora {

// The 85 characters the page's compressed parts are written in: printable ASCII less the
// quote, apostrophe, backquote, backslash, ampersand, slash, angle brackets and @, so that a
// part can stand in a JSON string and in a script element (no "</", no "<!--") and never
// looks like one of the template's places.
inline constexpr std::string_view kPageTextDigits =
    "!#$%()*+,-.0123456789:;=?ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~";

// Bytes as that text, four bytes to five characters, most significant first (a last group
// of n bytes as n + 1 characters): a sixteenth shorter than base64.
std::string pageText(std::string_view bytes);

}  // namespace yulora
