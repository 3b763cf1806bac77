/*
 * Builds the tool's table of commands and its own options, each once, on the first call for it.
 */
#include "tool/command_table.h"

#include "tool/commands.h"

namespace tool {

const std::vector<command>& command_table() {
    static const std::vector<command> table{info_command(),   list_command(),  verify_command(),
                                            rename_command(), patch_command(), dat_command()};
    return table;
}

const std::vector<command_option>& tool_options() {
    // version_option() takes the entry at index 1, so the version must stay second.
    static const std::vector<command_option> options{
        {"help", 'h', nullptr, "print this help; 'yakrotool COMMAND --help' describes a command"},
        {"version", 0, nullptr, "print the version"},
    };
    return options;
}

}  // namespace tool
