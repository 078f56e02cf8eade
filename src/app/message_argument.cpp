/*
 * Parses before it prints, so text that makes the parse throw leaves no note about folded letters.
 */
#include "app/message_argument.h"

#include <cstdio>
#include <vector>

namespace yulora {

Message messageArgument(const std::string& text) {
  std::vector<FoldedLetter> folded;
  Message message = Message::parse(text, &folded);
  if (!folded.empty()) std::fprintf(stderr, "yulora: %s\n", foldedNote(folded).c_str());
  return message;
}

}  // namespace yulora
