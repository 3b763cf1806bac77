/*
 * Looks through the arguments in order and lets the first double-dash one decide the outcome, with
 * the text to print. Nothing is printed here; the caller gets the action and its text together.
 */
#include "messages/loader_arguments.h"

#include "messages/escaped.h"
#include "product.h"

namespace messages {
namespace {

constexpr const char* help =
    "Usage: yakroload [OPTION]\n"
    "Pick an SNES game from a folder, see what its cartridge header says and start the YAKRO\n"
    "emulator with it. The settings are kept in yakroload.ini beside the program when its\n"
    "directory can be written, else in $XDG_CONFIG_HOME/yakroload/yakroload.ini.\n"
    "\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "The window system's own options (-platform, -display, ...) are passed to it.\n";

}  // namespace

loader_arguments read_loader_arguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--help") return {loader_arguments::action::help, help};
        if (argument == "--version")
            return {loader_arguments::action::version,
                    std::string("yakroload (") + product::name + ") " + product::version + "\n"};
        // Must follow the two exact matches, which also start with two dashes. With "--foo --help"
        // the unknown option wins, and a bare "--" counts as unknown too.
        if (argument.starts_with("--")) return unknown_loader_argument(argument);
    }
    // Everything else was passed over, so the default action, run, stands with an empty text.
    return {};
}

loader_arguments unknown_loader_argument(const std::string& argument) {
    return {loader_arguments::action::wrong_usage,
            "yakroload: unknown option '" + escaped(argument) + "' (try 'yakroload --help')\n"};
}

}  // namespace messages
