/*
 * Turns the settings into the one line of text that names the emulator, the quoted game path and
 * the options. optiontext starts each option with its own blank, so the pieces join without
 * separators and unset choices leave no trace.
 */
#include "launch/cmdline.h"

#include "platform/path.h"

namespace loadermod {
namespace {

std::string optiontext(const settings::choices& c) {
    std::string options;
    const auto addtext = [&](const char* option, const std::string& text) {
        // An empty text drops the option name as well, so no option is left without its value.
        if (!text.empty()) options.append(option).append(text);
    };
    if (c.chkefrate == 1) options.append(" -frame ").append(std::to_string(c.frate));
    if (c.joy == 1) options += " -joy";
    else if (c.joy == 2) options += " -joy4";
    if (c.romt == 1) options += " -ntcs";
    else if (c.romt == 2) options += " -pal";
    if (c.mode == 1) options += " -vesa";
    else if (c.mode == 2) options += " -vesa2";
    else if (c.mode == 3) options += " -vesa640";
    if (c.chkint == 1) options += " -int";
    if (c.chkapu == 1) options += " -apu";
    if (c.chkapu2 == 1) options += " -apu2";
    // The setting is one higher than the number written: 0 writes nothing, 1 gives -sg0 and 3
    // gives -sg2.
    if (c.sg != 0) options.append(" -sg").append(std::to_string(c.sg - 1));
    addtext(" -sram ", c.txtsram);
    addtext(" -PATCH1 ", c.txtpatch1);
    addtext(" -PATCH2 ", c.txtpatch2);
    addtext(" -PAR1 ", c.txtpar1);
    addtext(" -PAR2 ", c.txtpar2);
    addtext(" -PAR3 ", c.txtpar3);
    return options;
}

}  // namespace

std::string emulatorhead(const std::string& yakrodir) { return platform::joinpath(yakrodir, "yakro"); }

std::string buildcmdline(const settings::choices& c, const selection& game) {
    return emulatorhead(c.yakrodir) + " \"" + platform::joinpath(game.gamesdir, game.filename) + "\"" + optiontext(c) + " " + c.txtextra;
}

}  // namespace loadermod
