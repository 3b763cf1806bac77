#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dat/dat_file.h"

namespace collection {

// The root of each game of one list (the games first to end of dats), as the list's parent/clone
// relations give it: a game's parent by cloneof (its name) or by cloneofid (its id), followed to
// a game that has none. A parent the list does not hold, or a link that would close a cycle, is
// broken where it is met: that game is then its own root. Nothing where the list relates no game.
std::optional<std::vector<std::uint32_t>> root_games(const dat::dat_list& dats, std::size_t first, std::size_t end);

}  // namespace collection
