#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace settings {

// Every value of the settings file, as the main window's variables and controls hold them.
struct values {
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
};

inline constexpr const char* section = "yakroLOAD";

// The settings file beside the loader: the separator is added even to the root, giving "//".
std::string inifilefor(const std::string& loaderdir);

// Reads the fourteen keys in the loader's order. Values the controls cannot show are brought
// into range (frame rate to the nearest of 1..9, any other out-of-range choice or tick to 0),
// and the games directory is the stored one when it is an existing directory, else loaderdir.
values loadini(const std::string& inifile, const std::string& loaderdir);

// Writes the fourteen keys in the loader's order. Every key is attempted; the first failure is
// returned so that it can be reported.
platform::Status saveini(const values& current, const std::string& inifile);

}  // namespace settings
