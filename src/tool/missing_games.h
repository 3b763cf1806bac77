#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dat/dat_file.h"

namespace tool {

// Hands each game of the lists that found does not mark to missing, with its ROMs, in the lists'
// order.
void for_each_missing_game(const verify::dat_list& dats, const std::vector<bool>& found,
                           const std::function<void(std::size_t game, std::span<const verify::dat_rom> roms)>& missing);

// The missing games as one Logiqx XML DAT, a list of what is still to be found that other tools
// read too: its header names the lists with "(fixdat)" after them and gives the first list's
// version; each game keeps its ROMs as its list gives them.
std::string fixdat_text(const verify::dat_list& dats, const std::vector<bool>& found);

}  // namespace tool
