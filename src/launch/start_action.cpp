#include "launch/start_action.h"

#include "launch/emu_location.h"
#include "platform/process_start.h"

namespace loadermod {

std::optional<std::string> start_action(const settings::choices& choices, const selection& game) {
    if (game.index == -1) return "Please select a game";
    if (!checkemudir(choices.yakrodir)) return "yakro directory not found";
    if (!checkemuexe(choices.yakrodir)) return "yakro not found";

    const platform::Status started =
        platform::start_process(emulator_program(choices.yakrodir), emulator_arguments(choices, game));
    if (!started) return "Could not start the emulator:\r\n" + buildcmdline(choices, game) + "\r\n" + started.reason;
    return std::nullopt;
}

}  // namespace loadermod
