#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dat/dat_file.h"

namespace collection {

// Hands each game of the lists that wanted marks (game_titles::missing) to missing, with its ROMs,
// in the lists' order.
void for_each_missing_game(const dat::dat_list& dats, const std::vector<bool>& wanted,
                           const std::function<void(std::size_t game, std::span<const dat::dat_rom> roms)>& missing);

// The missing games as one Logiqx XML DAT, a list of what is still to be found that other tools
// read too: its header names the lists with "(fixdat)" after them and gives the first list's
// version; each game keeps its ROMs as its list gives them, every name exactly, and a game that
// several lists give alike (the same name and ROMs) is written once. A game with a
// name that XML 1.0 cannot hold is left out rather than altered, and told in left_out, a message
// each.
struct fixdat {
    std::string xml;
    std::vector<std::string> left_out;
};

fixdat fixdat_of(const dat::dat_list& dats, const std::vector<bool>& wanted);

}  // namespace collection
