/*
 * Builds two forms of the same start from the same settings: buildcmdline gives one text,
 * emulator_arguments a list of separate arguments. Both take their options from option_text and
 * the game from rom_path, so a change to either helper shows in both forms.
 */
#include "launch/command_line.h"

#include "platform/path.h"
#include "platform/process_start.h"

namespace loadermod {
namespace {

// Every option begins with a blank, and a value outside those tested adds nothing. With joy 1, sg
// 2 and all else unset the result is " -joy -sg1".
std::string option_text(const settings::choices& c) {
    std::string options;
    const auto add_text = [&](const char* option, const std::string& text) {
        if (!text.empty()) options.append(option).append(text);
    };
    if (c.chkefrate == 1) options.append(" -frame ").append(std::to_string(c.frate));
    if (c.joy == 1)
        options += " -joy";
    else if (c.joy == 2)
        options += " -joy4";
    if (c.romt == 1)
        options += " -ntcs";
    else if (c.romt == 2)
        options += " -pal";
    if (c.mode == 1)
        options += " -vesa";
    else if (c.mode == 2)
        options += " -vesa2";
    else if (c.mode == 3)
        options += " -vesa640";
    if (c.chkint == 1) options += " -int";
    if (c.chkapu == 1) options += " -apu";
    if (c.chkapu2 == 1) options += " -apu2";
    if (c.sg != 0) options.append(" -sg").append(std::to_string(c.sg - 1));
    add_text(" -sram ", c.txtsram);
    add_text(" -PATCH1 ", c.txtpatch1);
    add_text(" -PATCH2 ", c.txtpatch2);
    add_text(" -PAR1 ", c.txtpar1);
    add_text(" -PAR2 ", c.txtpar2);
    add_text(" -PAR3 ", c.txtpar3);
    return options;
}

std::string rom_path(const selection& game) { return platform::join_path(game.gamesdir, game.filename); }

}  // namespace

std::string buildcmdline(const settings::choices& c, const selection& game) {
    // The quotes belong to this text only; the argument list carries the path without them.
    return platform::join_path(c.yakrodir, "yakro") + " \"" + rom_path(game) + "\"" + option_text(c) + " " + c.txtextra;
}

std::vector<std::string> emulator_arguments(const settings::choices& c, const selection& game) {
    // The path goes in before any splitting, so blanks in it cannot break it into several
    // arguments.
    std::vector<std::string> arguments{rom_path(game)};
    for (std::string& argument : platform::split_command_line(option_text(c) + " " + c.txtextra))
        arguments.push_back(std::move(argument));
    return arguments;
}

}  // namespace loadermod
