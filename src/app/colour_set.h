#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace yulora {

// The show's two colour sets.
enum class ColourSet { Normal, Alternate };

// Their names on the command line and in the page's arguments.
inline constexpr std::array<std::pair<std::string_view, ColourSet>, 2> kColourSetNames{{
    {"normal", ColourSet::Normal},
    {"alternate", ColourSet::Alternate},
}};

std::optional<ColourSet> colourSetNamed(std::string_view name);
std::string_view colourSetName(ColourSet set);

}  // namespace yulora
