#pragma once

#include <cstdint>
#include <string>

namespace settings {

// The user's choices, declared once: the fourteen values the settings file keeps, and the six
// file texts of the command line, which live only while the loader runs. The main window binds
// its controls to one instance; the settings file and the command line read it.
struct choices {
    std::string yakrodir;
    std::int16_t warnyakro = 0;
    std::string gamesdir;
    std::string txtextra;
    std::int16_t chkint = 0;
    std::int16_t chkapu = 0;
    std::int16_t chkapu2 = 0;
    std::int16_t chkefrate = 0;
    std::int16_t frate = 0;
    std::int16_t filter = 0;
    std::int16_t joy = 0;
    std::int16_t romt = 0;
    std::int16_t mode = 0;
    std::int16_t sg = 0;

    std::string txtsram;
    std::string txtpatch1;
    std::string txtpatch2;
    std::string txtpar1;
    std::string txtpar2;
    std::string txtpar3;
};

}  // namespace settings
