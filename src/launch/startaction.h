#pragma once

#include <string>

#include "launch/cmdline.h"

namespace loadermod {

// The start action: checks the selection and the emulator's location, builds the command line
// and starts the emulator without waiting and without a shell. Returns the message to show the
// user, or the empty text when the emulator was started.
std::string startaction(const launchchoices& choices);

}  // namespace loadermod
