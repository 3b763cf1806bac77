#pragma once

#include <cstdint>
#include <string>

#include "platform/caselessindex.h"
#include "platform/status.h"

namespace loadermod {

// What the details panel shows for one game, with the locator's verdict.
struct gamedetails {
    std::string labtitle;  // the 21 title bytes as they stand
    std::string labtype;
    std::string labsize;
    std::string labssize;
    std::string labram;
    std::string labwarn;
    bool headerok = false;
    bool noheader = false;
    std::int32_t headeroffset = 0;
    platform::Status status;  // an open or read failure; the texts are then empty
};

// The saved-game file's name: the ROM's name without its last three characters, then "srm".
std::string savedgamename(const std::string& romname);

// Opens gamesdir/name, locates and reads its header and names what it holds. The saved game is
// looked up through gamesnames, the caller's index of the games directory.
gamedetails readgamedetails(const std::string& gamesdir, const std::string& name, platform::caselessindex& gamesnames);

}  // namespace loadermod
