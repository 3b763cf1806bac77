#pragma once

#include <optional>
#include <string>

#include "launch/command_line.h"
#include "settings/choices.h"

namespace loadermod {

// The start action: checks the selection and the emulator's location, builds the command line
// and starts the emulator without waiting and without a shell. Returns the message to show the
// user, or none when the emulator was started.
std::optional<std::string> start_action(const settings::choices& choices, const selection& game);

}  // namespace loadermod
