#include "launch/start_action.h"

#include <cerrno>

#include "launch/emu_location.h"
#include "platform/process_start.h"

namespace loadermod {
namespace {

// Why the system would not start program, in plain words.
std::string why_not_started(const std::string& program, const platform::Status& status) {
    if (status.is_denied()) return program + " is not executable";
    // A Windows or DOS program where no handler for it is installed.
    if (status.is_unsupported()) return program + " is not a program this system can run";
    return program + ": " + status.reason();
}

}  // namespace

platform::Status start_action(const settings::choices& choices, const selection& game) {
    if (game.index == -1) return platform::Status::invalid("Please select a game");
    if (!checkemudir(choices.yakrodir)) return platform::Status::not_found("yakro directory not found");
    if (!checkemuexe(choices.yakrodir)) return platform::Status::not_found("yakro not found");

    const std::string program = emulator_program(choices.yakrodir);
    const platform::Status started = platform::start_process(program, emulator_arguments(choices, game));
    if (!started)
        return started.with_reason("Could not start the emulator:\r\n" + buildcmdline(choices, game) + "\r\n" +
                                   why_not_started(program, started));
    return started;
}

}  // namespace loadermod
