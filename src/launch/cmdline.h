#pragma once

#include <cstdint>
#include <string>

namespace loadermod {

// The main window's choices that the emulator's command line is built from, read at the moment
// of the start.
struct launchchoices {
    int selectedindex = -1;
    std::string gamesdir;
    std::string selectedname;
    std::string yakrodir;
    std::int16_t chkefrate = 0;
    std::int16_t chkint = 0;
    std::int16_t chkapu = 0;
    std::int16_t chkapu2 = 0;
    std::string labfrate;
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
    std::string txtextra;
};

// The head of every command line: the emulator directory, the separator and the program name.
std::string emulatorhead(const std::string& yakrodir);

// yakrodir/yakro "gamesdir/name" followed by the options, one blank and the extra text.
std::string buildcmdline(const launchchoices& choices);

}  // namespace loadermod
