#pragma once

#include <optional>
#include <string>

namespace yulora {

// The plain letters that stand in for a Latin letter the PC's character set lacks (Ł as L,
// ő as o, ß as ss), or nullopt when it is no such letter. A letter the set holds is not
// folded: look it up with codeFor first.
std::optional<std::string> foldedLetter(char32_t c);

}  // namespace yulora
