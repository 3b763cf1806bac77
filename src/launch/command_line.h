#pragma once

#include <string>
#include <vector>

#include "settings/choices.h"

namespace loadermod {

// The game chosen in the games list at the moment of the start.
struct selection {
    int index = -1;  // -1: nothing selected
    std::string gamesdir;
    std::string filename;
};

// yakrodir/yakro "gamesdir/name" followed by the options, one blank and the extra text: what
// the user is shown of a start.
std::string buildcmdline(const settings::choices& choices, const selection& game);

// What the emulator is started with: the ROM path as exactly one argument, whatever its bytes
// (a name may hold a double quote or end in a backslash), then the options and the extra text
// split as the emulator's runtime splits a command line.
std::vector<std::string> emulator_arguments(const settings::choices& choices, const selection& game);

}  // namespace loadermod
