#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace command_line {

// The name a mistyped one most likely meant: the nearest of names by edits (a letter added,
// dropped, changed, or two neighbours swapped), the earlier of names on a tie; none when every
// name is more than two edits away.
std::optional<std::string_view> nearest_name(std::string_view typed, const std::vector<std::string_view>& names);

}  // namespace command_line
