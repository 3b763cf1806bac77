#pragma once

#include <string>

#include "settings/choices.h"

namespace loadermod {

// The game chosen in the games list at the moment of the start.
struct selection {
    int index = -1;  // -1: nothing selected
    std::string gamesdir;
    std::string filename;
};

// The head of every command line: the emulator directory, the separator and the program name.
std::string emulator_head(const std::string& yakrodir);

// yakrodir/yakro "gamesdir/name" followed by the options, one blank and the extra text.
std::string buildcmdline(const settings::choices& choices, const selection& game);

}  // namespace loadermod
