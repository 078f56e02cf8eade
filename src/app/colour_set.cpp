/*
 * Turns colour sets into names and back, both ways through the same table.
 */
#include "app/colour_set.h"

#include "app/named_choice.h"

namespace yulora {

std::optional<ColourSet> colourSetNamed(std::string_view name) {
  return choiceNamed(kColourSetNames, name);
}

std::string_view colourSetName(ColourSet set) { return choiceName(kColourSetNames, set); }

}  // namespace yulora
