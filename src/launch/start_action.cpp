#include "launch/start_action.h"

#include "launch/emu_location.h"
#include "platform/process_start.h"

namespace loadermod {

std::optional<std::string> start_action(const settings::choices& choices, const selection& game) {
    if (game.index == -1) return "Please select a game";
    if (!checkemudir(choices.yakrodir)) return "yakro directory not found";
    if (!checkemuexe(choices.yakrodir)) return "yakro not found";

    const std::string cmdline = buildcmdline(choices, game);
    // The head names the program; the rest is split as the emulator's runtime would split it, so
    // the quoted ROM path arrives as one argument and nothing in the text reaches a shell.
    const std::string arguments = cmdline.substr(emulator_head(choices.yakrodir).size());
    const platform::Status started =
        platform::start_process(emulator_program(choices.yakrodir), platform::split_command_line(arguments));
    if (!started) return "Could not start the emulator:\r\n" + cmdline + "\r\n" + started.reason;
    return std::nullopt;
}

}  // namespace loadermod
