#pragma once

#include <string>

// The variables that the loader's windows share: owned by the application, handed to each
// window by reference.
struct shared_variables {
    std::string pickdir;    // the directory handed to the directory picker and back
    std::string warntext;   // the warning dialog's message
    bool nowarn = false;    // the warning dialog's answer: do not warn again
    bool headerok = false;  // the locator's verdict on the ROM probed last
    bool noheader = false;
};
