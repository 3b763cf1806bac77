#pragma once

#include "launch/command_line.h"
#include "platform/status.h"
#include "settings/choices.h"

namespace loadermod {

// The start action: checks the selection and the emulator's location, builds the command line
// and starts the emulator without waiting and without a shell. Returns success when the emulator
// was started; otherwise its reason is the message to show the user.
platform::Status start_action(const settings::choices& choices, const selection& game);

}  // namespace loadermod
