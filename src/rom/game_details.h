#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/caseless_index.h"
#include "platform/status.h"
#include "rom/header_probe.h"
#include "rom/romheader.h"

namespace loadermod {

// What the details panel shows for one game, with the locator's verdict.
struct game_details {
    std::string labtitle;  // the 21 title bytes as they stand
    std::string labtype;
    std::string labsize;
    std::string labssize;
    std::string labram;
    std::string labwarn;
    bool headerok = false;
    bool noheader = false;
    std::int32_t header_offset = 0;
    romheader record;               // the header record as read
    std::uint8_t chip_subtype = 0;  // the byte before the record, read where the record needs it
    platform::Status status;        // an open or read failure; the texts are then empty
};

// The saved-game file's name: the ROM's name without its last three characters, then "srm".
std::string saved_game_name(const std::string& rom_name);

// The details of a header probed already; saved_game says, when the size of the save RAM asks,
// whether the game's saved file exists.
game_details details_from(const header_probe& probe, const std::function<bool()>& saved_game);

// Opens gamesdir/name, locates and reads its header and names what it holds. The saved game is
// looked up through games_names, the caller's index of the games directory.
game_details read_game_details(const std::string& gamesdir, const std::string& name,
                               platform::caseless_index& games_names, const header_locator& locator = four_probes());

}  // namespace loadermod
